"""The six dinosaur drawings, each cut into ten pieces. Coordinates are SVG
units on a 1000 x 800 canvas, y down; parts are listed back to front."""
import math

import geom
from geom import ellipse, circle, blob, tube, halfplane as hp, clip_convex
from model import Part
from svg import darker, lighter

W, H = 1000, 800


def scalloped(cx, cy, rx, ry, rot, bumps, depth, n=160):
    r = math.radians(rot)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + depth * math.cos(bumps * a)
        x, y = rx * k * math.cos(a), ry * k * math.sin(a)
        pts.append((cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)))
    return pts


def toes(part, xs, y, colour="#fff8e8"):
    for x in xs:
        part.spot(ellipse(x, y, 11, 8), colour)


def long_neck():
    g, belly, spot = "#6cc551", "#c9f29a", "#4fa83d"
    parts = []

    tail = Part().add(tube([(250, 440), (160, 470), (95, 520), (55, 590), (60, 650)],
                           [140, 105, 72, 40, 14]), g)
    tail.spot(circle(180, 455, 14), spot).spot(circle(120, 500, 11), spot)
    cut_tail = ((30, 430), (185, 575))
    parts.append(tail.cut(8, "tail tip", hp(*cut_tail, (60, 650))))
    parts.append(tail.cut(7, "tail base", hp(*cut_tail, (250, 440))))

    neck = Part().add(tube([(600, 430), (670, 340), (720, 250), (780, 160)],
                           [160, 118, 92, 78]), g)
    neck.spot(circle(660, 360, 13), spot).spot(circle(720, 270, 11), spot)
    neck.spot(tube([(585, 470), (640, 390), (690, 300), (740, 220)], [40, 34, 28, 22]), belly)
    cut_neck = ((600, 250), (800, 350))
    parts.append(neck.cut(3, "lower neck", hp(*cut_neck, (600, 430))))
    parts.append(neck.cut(2, "upper neck", hp(*cut_neck, (780, 160))))

    e = ellipse(430, 470, 255, 150)
    body = Part().add(e, g)
    body.spot(clip_convex(ellipse(440, 575, 215, 85), e), belly)
    for x, y, r in ((300, 390, 24), (390, 350, 20), (480, 370, 26), (570, 400, 18),
                    (250, 460, 16), (400, 430, 17), (520, 450, 15), (340, 460, 14)):
        body.spot(circle(x, y, r), spot)
    c1, c2 = ((335, 300), (365, 650)), ((525, 300), (505, 650))
    parts.append(body.cut(6, "body back", hp(*c1, (180, 470))))
    parts.append(body.cut(5, "body middle", hp(*c1, (430, 470)), hp(*c2, (430, 470))))
    parts.append(body.cut(4, "body front", hp(*c2, (680, 470))))

    back_leg = Part(10, "back leg").add(tube([(305, 555), (300, 650), (302, 728)], [125, 105, 110]), g)
    toes(back_leg, (265, 300, 335), 768)
    front_leg = Part(9, "front leg").add(tube([(580, 565), (588, 650), (588, 728)], [110, 95, 100]), g)
    toes(front_leg, (555, 588, 621), 766)
    parts += [back_leg, front_leg]

    head = Part(1, "head").add(ellipse(825, 140, 82, 60, -12), g).add(ellipse(895, 162, 62, 44, 8), g)
    head.eye(818, 118, 20).cheek(868, 178, 13)
    head.smile([(868, 190), (905, 200), (945, 180)])
    head.spot(ellipse(938, 146, 6, 4), "#2d2346")
    head.spot(circle(790, 95, 10), spot)
    parts.append(head)
    return "long-neck", parts


def three_horn():
    o, belly, frill_c, spot, horn = "#ffa630", "#ffe08a", "#ff6f91", "#ffd1dc", "#fff4d6"
    far = darker(o, 0.12)
    parts = []
    parts.append(Part(10, "far back leg").add(tube([(370, 560), (375, 660), (372, 725)], [105, 90, 95]), far))
    toes(parts[-1], (340, 372, 404), 762)
    parts.append(Part(9, "far front leg").add(tube([(660, 555), (672, 660), (670, 725)], [95, 85, 90]), far))
    toes(parts[-1], (642, 670, 698), 762)

    tail = Part(6, "tail").add(tube([(200, 440), (120, 470), (70, 520), (45, 565)], [130, 85, 45, 16]), o)
    tail.spot(tube([(180, 425), (120, 450)], [14, 10]), darker(o, 0.15))
    parts.append(tail)

    e = ellipse(420, 470, 285, 165)
    body = Part().add(e, o)
    body.spot(clip_convex(ellipse(430, 590, 240, 90), e), belly)
    for x in (230, 300, 370, 440, 510, 580):
        body.spot(tube([(x, 312 + abs(x - 420) * 0.18), (x - 10, 370 + abs(x - 420) * 0.15)], [22, 14]),
                  darker(o, 0.15))
    c1, c2 = ((320, 290), (345, 650)), ((525, 290), (505, 650))
    parts.append(body.cut(5, "body back", hp(*c1, (150, 470))))
    parts.append(body.cut(4, "body middle", hp(*c1, (420, 470)), hp(*c2, (420, 470))))
    parts.append(body.cut(3, "body front", hp(*c2, (700, 470))))

    back_leg = Part(8, "back leg").add(tube([(270, 560), (262, 665), (262, 728)], [125, 105, 110]), o)
    toes(back_leg, (225, 262, 299), 766)
    front_leg = Part(7, "front leg").add(tube([(570, 565), (585, 665), (585, 728)], [110, 95, 100]), o)
    toes(front_leg, (550, 585, 620), 766)
    parts += [back_leg, front_leg]

    frill = Part(2, "frill").add(scalloped(700, 330, 150, 190, -28, 9, 0.06), frill_c)
    frill.spot(scalloped(700, 335, 110, 150, -28, 9, 0.05), lighter(frill_c, 0.25))
    for x, y, r in ((640, 230, 18), (720, 210, 15), (780, 270, 16), (610, 320, 14), (680, 300, 12)):
        frill.spot(circle(x, y, r), spot)
    parts.append(frill)

    head = Part(1, "head")
    head.add(tube([(800, 370), (845, 300), (900, 255)], [38, 22, 6]), horn)
    head.add(tube([(745, 365), (770, 285), (815, 235)], [36, 20, 6]), horn)
    head.add(ellipse(800, 440, 128, 92, 12), o)
    head.add(blob([(870, 395), (945, 420), (975, 470), (935, 520), (870, 515)]), o)
    head.add(tube([(905, 400), (920, 355), (935, 330)], [34, 18, 5]), horn)
    head.spot(blob([(880, 480), (960, 470), (935, 515), (880, 510)]), lighter(o, 0.35))
    head.eye(808, 415, 21).cheek(860, 470, 15)
    head.smile([(850, 492), (890, 506), (935, 495)])
    head.spot(ellipse(950, 438, 6, 4), "#2d2346")
    parts.append(head)
    return "three-horn", parts


def plated_back():
    p, belly, plate, horn = "#9f7aea", "#e4d8ff", "#ffb347", "#fff4d6"
    far = darker(p, 0.14)
    parts = []
    parts.append(Part(10, "far back leg").add(tube([(380, 560), (386, 660), (384, 725)], [110, 90, 95]), far))
    toes(parts[-1], (352, 384, 416), 762)
    parts.append(Part(9, "far front leg").add(tube([(690, 550), (700, 660), (698, 725)], [90, 80, 85]), far))
    toes(parts[-1], (672, 698, 724), 762)

    def back_y(x):
        return 480 - 150 * math.sqrt(max(0.0, 1 - ((x - 450) / 280) ** 2))

    def plates(num, name, xs):
        part = Part(num, name)
        for x, h in xs:
            yb = back_y(x)
            shape = blob([(x - 50, yb + 30), (x - 30, yb - h * 0.55), (x, yb - h),
                          (x + 30, yb - h * 0.55), (x + 50, yb + 30), (x, yb + 50)], 8)
            part.add(shape, plate)
            part.spot(blob([(x - 24, yb - 5), (x, yb - h * 0.72), (x + 24, yb - 5), (x, yb + 10)], 6),
                      lighter(plate, 0.4))
        return part
    parts.append(plates(3, "back plates", [(245, 95), (320, 125), (400, 150)]))
    parts.append(plates(2, "front plates", [(485, 150), (565, 125), (640, 95)]))

    tail = Part(6, "tail")
    tail.add(tube([(105, 420), (75, 318)], [38, 6]), horn)
    tail.add(tube([(82, 435), (22, 360)], [36, 6]), horn)
    tail.add(tube([(230, 480), (140, 450), (60, 400)], [130, 85, 40]), p)
    tail.spot(circle(150, 455, 12), darker(p, 0.15))
    parts.append(tail)

    e = ellipse(450, 480, 285, 152)
    body = Part().add(e, p)
    body.spot(clip_convex(ellipse(460, 595, 240, 80), e), belly)
    for x, y, r in ((300, 420, 18), (420, 390, 22), (560, 420, 19), (360, 480, 14), (500, 470, 15)):
        body.spot(circle(x, y, r), darker(p, 0.12))
    cut = ((445, 300), (470, 660))
    parts.append(body.cut(5, "body back", hp(*cut, (200, 480))))
    parts.append(body.cut(4, "body front", hp(*cut, (700, 480))))

    back_leg = Part(8, "back leg").add(tube([(290, 540), (282, 650), (282, 728)], [140, 110, 112]), p)
    toes(back_leg, (244, 282, 320), 766)
    front_leg = Part(7, "front leg").add(tube([(610, 570), (622, 660), (622, 728)], [95, 88, 92]), p)
    toes(front_leg, (594, 622, 650), 765)
    parts += [back_leg, front_leg]

    head = Part(1, "head and neck")
    head.add(tube([(690, 470), (780, 505), (850, 525)], [125, 85, 70]), p)
    head.add(ellipse(890, 530, 78, 52, 6), p)
    head.eye(890, 508, 18).cheek(930, 550, 12)
    head.smile([(915, 560), (945, 566), (965, 550)])
    head.spot(circle(800, 490, 12), darker(p, 0.12))
    parts.append(head)
    return "plated-back", parts


def big_head():
    b, belly, stripe = "#4f8ff0", "#c4e2ff", "#3a70cc"
    far = darker(b, 0.15)
    parts = []
    far_leg = Part(10, "far leg").add(tube([(580, 540), (600, 640), (590, 720)], [105, 75, 62]), far)
    far_leg.add(ellipse(625, 748, 72, 28), far)
    toes(far_leg, (660, 690), 748)
    parts.append(far_leg)

    tail = Part().add(tube([(340, 450), (220, 490), (110, 470), (35, 410)], [175, 125, 62, 16]), b)
    for x, y in ((250, 440), (170, 445), (100, 425)):
        tail.spot(tube([(x, y), (x - 18, y + 35)], [18, 12]), stripe)
    cut_tail = ((175, 400), (205, 580))
    parts.append(tail.cut(7, "tail tip", hp(*cut_tail, (35, 410))))
    parts.append(tail.cut(6, "tail base", hp(*cut_tail, (340, 450))))

    neck = Part(3, "neck").add(tube([(590, 400), (640, 310), (690, 230)], [170, 150, 130]), b)
    neck.spot(tube([(615, 420), (665, 330), (715, 250)], [40, 36, 30]), belly)
    parts.append(neck)

    e = ellipse(470, 420, 215, 150, -25)
    body = Part().add(e, b)
    body.spot(clip_convex(ellipse(530, 480, 160, 80, -30), e), belly)
    for x, y in ((350, 330), (420, 290), (495, 265)):
        body.spot(tube([(x, y), (x + 14, y + 40)], [20, 12]), stripe)
    cut = ((430, 250), (560, 560))
    parts.append(body.cut(5, "hip", hp(*cut, (300, 450))))
    chest = body.cut(4, "chest", hp(*cut, (640, 380)))
    chest.add(tube([(600, 440), (650, 470), (675, 452)], [34, 28, 22]), b)
    parts.append(chest)

    thigh = Part(8, "thigh").add(ellipse(420, 530, 100, 128, -12), b)
    thigh.spot(tube([(380, 470), (365, 520)], [18, 12]), stripe)
    parts.append(thigh)
    shin = Part(9, "lower leg").add(tube([(455, 620), (440, 690), (455, 722)], [85, 68, 62]), b)
    shin.add(ellipse(490, 748, 75, 30), b)
    toes(shin, (530, 558), 748)
    parts.append(shin)

    jaw = Part(2, "jaw").add(blob([(660, 245), (800, 232), (900, 240), (905, 268), (840, 305),
                                   (700, 305), (650, 280)]), b)
    jaw.spot(blob([(690, 272), (840, 262), (880, 268), (830, 292), (700, 292)]), belly)
    parts.append(jaw)

    head = Part(1, "head")
    for x in (730, 775, 820, 862):
        head.add([(x - 14, 222), (x + 14, 222), (x, 252)], "#ffffff")
    head.add(blob([(620, 150), (700, 95), (820, 85), (915, 125), (935, 185), (905, 230),
                   (760, 238), (650, 228), (615, 195)]), b)
    head.eye(740, 150, 24)
    head.stroke(geom.spline([(708, 112), (740, 102), (772, 110)], False, 6), "#2d2346", 8)
    head.cheek(815, 200, 16)
    head.smile([(700, 232), (800, 238), (905, 224)], 7)
    head.spot(ellipse(905, 150, 7, 5), "#2d2346")
    parts.append(head)
    return "big-head", parts


def flyer():
    y_, belly, wing, vein, crest = "#ffc83d", "#fff1b8", "#ff86ab", "#ff5c8f", "#5cc8ff"
    parts = []

    def wing_shape(num_in, num_out, side):
        lead = geom.spline([(470, 330), (330, 250), (180, 195), (35, 165)], False, 10)
        trail = []
        anchors = [(35, 165), (150, 320), (290, 380), (440, 470)]
        for (ax, ay), (bx, by) in zip(anchors, anchors[1:]):
            for i in range(1, 13):
                t = i / 12
                bulge = math.sin(math.pi * t) * 38
                nx, ny = -(by - ay), (bx - ax)
                ln = math.hypot(nx, ny)
                trail.append((ax + (bx - ax) * t + nx / ln * bulge, ay + (by - ay) * t + ny / ln * bulge))
        pts = lead + trail
        part = Part().add(pts, wing)
        for ax, ay in anchors[1:3]:
            part.stroke([(430, 360), ((430 + ax) / 2, (360 + ay) / 2 - 20), (ax + 12, ay - 20)], vein, 7)
        part.stroke([(420, 345), (220, 240), (70, 185)], vein, 7)
        part.spot(circle(380, 330, 14), lighter(wing, 0.4)).spot(circle(120, 210, 12), lighter(wing, 0.4))
        cut = ((255, 170), (225, 430))
        inner = part.cut(num_in, f"{side} wing", hp(*cut, (470, 330)))
        outer = part.cut(num_out, f"{side} wing tip", hp(*cut, (35, 165)))
        return inner, outer

    li, lo = wing_shape(5, 6, "left")
    ri, ro = wing_shape(7, 8, "right")
    for p in (ri, ro):
        p.body = [(geom.mirror_x(pts, 500), f) for pts, f in p.body]
        p.details = [(d[0], geom.mirror_x(d[1], 500)) + d[2:] for d in p.details]
    parts += [lo, li, ro, ri]

    def leg(num, name, x, side):
        part = Part(num, name).add(tube([(x, 540), (x - 8 * side, 640), (x - 10 * side, 695)], [64, 48, 42]), y_)
        for dx in (-34, 0, 34):
            part.add(tube([(x - 10 * side, 700), (x - 10 * side + dx, 748)], [28, 20]), y_)
        return part
    parts.append(leg(9, "left leg", 465, 1))
    parts.append(leg(10, "right leg", 535, -1))

    bshape = blob([(500, 285), (565, 320), (590, 440), (555, 560), (500, 595), (445, 560),
                   (410, 440), (435, 320)])
    body = Part().add(bshape, y_)
    body.spot(blob([(500, 360), (540, 400), (545, 500), (500, 560), (455, 500), (460, 400)]), belly)
    cut = ((380, 445), (620, 430))
    parts.append(body.cut(4, "belly", hp(*cut, (500, 595))))
    parts.append(body.cut(3, "chest", hp(*cut, (500, 285))))

    crest_p = Part(2, "crest").add(tube([(505, 185), (430, 125), (330, 85)], [60, 48, 14]), crest)
    crest_p.stroke([(480, 165), (420, 125), (370, 105)], lighter(crest, 0.45), 9)
    parts.append(crest_p)

    head = Part(1, "head")
    head.add(tube([(560, 235), (680, 252), (790, 268)], [62, 36, 8]), "#ffb02e")
    head.add(ellipse(520, 232, 72, 62), y_)
    head.eye(522, 214, 19).cheek(555, 255, 12)
    head.smile([(560, 262), (610, 268), (655, 258)])
    parts.append(head)
    return "flyer", parts


def duck_bill():
    t, belly, crest, bill, stripe = "#34c3b0", "#c3f5ec", "#ff7aa2", "#ffd166", "#239c8c"
    far = darker(t, 0.14)
    parts = []
    far_leg = Part(10, "far leg").add(tube([(535, 520), (555, 640), (552, 715)], [125, 82, 66]), far)
    far_leg.add(ellipse(585, 745, 62, 24), far)
    toes(far_leg, (615, 640), 745)
    parts.append(far_leg)

    tail = Part().add(tube([(290, 465), (180, 480), (85, 450), (25, 405)], [160, 110, 52, 14]), t)
    for x, y in ((210, 430), (140, 425), (80, 408)):
        tail.spot(tube([(x, y), (x - 10, y + 30)], [16, 10]), stripe)
    cut_tail = ((160, 390), (185, 570))
    parts.append(tail.cut(7, "tail tip", hp(*cut_tail, (25, 405))))
    parts.append(tail.cut(6, "tail base", hp(*cut_tail, (290, 465))))

    crest_p = Part(2, "crest").add(tube([(775, 175), (690, 105), (585, 70)], [58, 48, 40]), crest)
    crest_p.stroke([(745, 150), (685, 108), (615, 85)], lighter(crest, 0.45), 10)
    parts.append(crest_p)

    neck = Part(3, "neck").add(tube([(615, 420), (690, 320), (760, 235)], [150, 118, 96]), t)
    neck.spot(tube([(650, 430), (720, 340), (785, 262)], [36, 30, 24]), belly)
    parts.append(neck)

    e = ellipse(470, 445, 235, 148, -12)
    body = Part().add(e, t)
    body.spot(clip_convex(ellipse(500, 540, 200, 80, -12), e), belly)
    for x, y in ((330, 360), (410, 325), (490, 305), (570, 300)):
        body.spot(tube([(x, y), (x + 6, y + 38)], [20, 12]), stripe)
    cut = ((455, 270), (495, 620))
    parts.append(body.cut(5, "body back", hp(*cut, (240, 445))))
    parts.append(body.cut(4, "body front", hp(*cut, (700, 445))))

    arm = Part(8, "arm").add(tube([(615, 455), (655, 530), (700, 580)], [56, 42, 34]), t)
    arm.add(ellipse(712, 596, 26, 20, 30), t)
    parts.append(arm)

    leg = Part(9, "leg").add(tube([(410, 520), (390, 640), (420, 715)], [165, 95, 72]), t)
    leg.add(ellipse(455, 745, 70, 26), t)
    toes(leg, (490, 515), 745)
    leg.spot(tube([(370, 500), (360, 560)], [18, 12]), stripe)
    parts.append(leg)

    head = Part(1, "head")
    head.add(blob([(815, 205), (905, 212), (950, 240), (930, 275), (870, 282), (810, 258)]), bill)
    head.add(ellipse(780, 212, 80, 60, 12), t)
    head.eye(780, 192, 19).cheek(812, 238, 12)
    head.smile([(860, 262), (900, 268), (935, 252)])
    head.spot(ellipse(925, 228, 6, 4), "#2d2346")
    parts.append(head)
    return "duck-bill", parts


DRAWINGS = [long_neck, three_horn, plated_back, big_head, flyer, duck_bill]
