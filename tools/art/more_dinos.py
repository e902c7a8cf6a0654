"""Two more dinosaur drawings for the content server (tools/content), not
packaged with the game; made like the six in dinos.py."""
from dinos import toes, scalloped
from geom import ellipse, circle, blob, tube, halfplane as hp, clip_convex
from model import Part
from svg import darker, lighter


def sail_back():
    g, belly, sail_c = "#3fb6a8", "#c8f4e6", "#ff8a5b"
    far = darker(g, 0.12)
    parts = []
    parts.append(Part(10, "far leg").add(tube([(400, 560), (405, 660), (400, 725)], [100, 88, 92]), far))
    toes(parts[-1], (368, 400, 432), 762)

    sail = Part(2, "sail").add(blob([(250, 420), (300, 210), (420, 140), (540, 170), (640, 280),
                                     (660, 420)]), sail_c)
    for x in (330, 400, 470, 540, 600):
        sail.stroke([(x, 420), (x + 10, 210 + abs(x - 450) * 0.5)], darker(sail_c, 0.2), 9)
    parts.append(sail)

    tail = Part().add(tube([(230, 470), (150, 500), (90, 560), (50, 630)], [140, 100, 60, 18]), g)
    tail.spot(circle(170, 480, 12), darker(g, 0.15)).spot(circle(110, 540, 9), darker(g, 0.15))
    cut_tail = ((60, 420), (200, 620))
    parts.append(tail.cut(7, "tail tip", hp(*cut_tail, (50, 630))))
    parts.append(tail.cut(6, "tail base", hp(*cut_tail, (230, 470))))

    e = ellipse(450, 490, 250, 130)
    body = Part().add(e, g)
    body.spot(clip_convex(ellipse(460, 580, 210, 70), e), belly)
    cut = ((450, 330), (450, 650))
    parts.append(body.cut(5, "body back", hp(*cut, (250, 490))))
    parts.append(body.cut(4, "body front", hp(*cut, (650, 490))))

    back_leg = Part(9, "back leg").add(tube([(320, 560), (315, 660), (318, 728)], [120, 100, 105]), g)
    toes(back_leg, (282, 318, 354), 766)
    arm = Part(8, "arm").add(tube([(600, 540), (640, 600), (680, 620)], [70, 55, 45]), g)
    arm.spot(ellipse(690, 622, 14, 10), "#fff8e8")
    parts += [back_leg, arm]

    neck = Part(3, "neck").add(tube([(620, 450), (690, 380), (750, 330)], [150, 115, 95]), g)
    neck.spot(tube([(630, 500), (700, 420)], [40, 30]), belly)
    parts.append(neck)

    head = Part(1, "head").add(ellipse(800, 300, 95, 62, -8), g)
    head.add(blob([(850, 275), (960, 290), (975, 330), (860, 345)]), g)
    head.eye(790, 275, 21).cheek(850, 325, 13)
    head.smile([(880, 330), (925, 335), (960, 322)])
    head.spot(ellipse(955, 296, 6, 4), "#2d2346")
    parts.append(head)
    return "sail-back", parts


def club_tail():
    b, belly, plate = "#b07cff", "#ecdcff", "#ffd23f"
    far = darker(b, 0.12)
    parts = []
    parts.append(Part(10, "far back leg").add(tube([(330, 580), (330, 670), (330, 730)], [110, 100, 100]), far))
    toes(parts[-1], (298, 330, 362), 764)
    parts.append(Part(9, "far front leg").add(tube([(640, 580), (645, 670), (645, 730)], [100, 92, 95]), far))
    toes(parts[-1], (615, 645, 675), 764)

    tail = Part(6, "tail").add(tube([(190, 500), (140, 520), (100, 540)], [110, 60, 30]), b)
    tail.add(scalloped(95, 545, 58, 46, 0, 6, 0.08), darker(b, 0.18))
    parts.append(tail)

    e = ellipse(450, 480, 290, 150)
    body = Part().add(e, b)
    body.spot(clip_convex(ellipse(460, 590, 250, 70), e), belly)
    for x, y in ((260, 400), (340, 360), (430, 345), (520, 352), (600, 380), (300, 450),
                 (390, 420), (480, 415), (570, 440)):
        body.spot(circle(x, y, 24, 6), plate, darker(plate, 0.3), 3)
    c1, c2 = ((340, 300), (360, 660)), ((550, 300), (530, 660))
    parts.append(body.cut(5, "body back", hp(*c1, (180, 480))))
    parts.append(body.cut(4, "body middle", hp(*c1, (450, 480)), hp(*c2, (450, 480))))
    parts.append(body.cut(3, "body front", hp(*c2, (720, 480))))

    back_leg = Part(8, "back leg").add(tube([(260, 580), (255, 670), (255, 730)], [125, 110, 112]), b)
    toes(back_leg, (218, 255, 292), 768)
    front_leg = Part(7, "front leg").add(tube([(580, 580), (590, 670), (590, 730)], [115, 100, 104]), b)
    toes(front_leg, (555, 590, 625), 768)
    parts += [back_leg, front_leg]

    neck = Part(2, "neck").add(tube([(700, 470), (760, 450), (800, 440)], [150, 130, 115]), b)
    neck.spot(circle(740, 420, 18, 6), plate, darker(plate, 0.3), 3)
    parts.append(neck)

    head = Part(1, "head").add(ellipse(860, 450, 100, 75, 6), b)
    head.spot(blob([(900, 470), (955, 460), (950, 505), (895, 505)]), lighter(b, 0.35))
    head.eye(850, 420, 21).cheek(905, 470, 13)
    head.smile([(890, 492), (925, 500), (950, 488)])
    parts.append(head)
    return "club-tail", parts


DRAWINGS = [sail_back, club_tail]
