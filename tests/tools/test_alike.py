"""The look-alike finder of tools/content, on the drawings' own pictures."""
import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, os.path.join(ROOT, "tools", "packs"))

import alike  # noqa: E402
import dinos  # noqa: E402
import gen_art  # noqa: E402
import more_dinos  # noqa: E402


def pictures(index, make):
    name, parts = make()
    files, _ = gen_art.drawing_files(index, name, parts)
    return [files[f"drawings/DESENHO_{index}_{n:02d}.svg"] for n in range(1, 11)]


def svg(path_data, w=300, h=300):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
            f'<g transform="translate(10 10)"><path d="{path_data}" fill="#ff0000"/></g></svg>')


class LookAlikes(unittest.TestCase):
    def test_never_groups_pieces_the_designer_tells_apart(self):
        # The packaged drawings' groups were chosen by eye: whatever the finder
        # groups lies within one of them.
        for index, make in enumerate(dinos.DRAWINGS, start=1):
            with self.subTest(drawing=index):
                designed = [set(g) for g in gen_art.ALIKE.get(index, [])]
                for group in alike.groups(pictures(index, make)):
                    self.assertTrue(any(set(group) <= g for g in designed), group)

    def test_finds_twins_a_shade_or_a_bend_apart_and_mirrored_halves(self):
        cases = [
            (1, dinos.DRAWINGS[0], [[4, 6], [9, 10]]),
            (2, dinos.DRAWINGS[1], [[3, 5], [7, 8, 9, 10]]),
            (7, more_dinos.DRAWINGS[0], [[4, 5], [9, 10]]),    # sail-back: body halves, legs
            (8, more_dinos.DRAWINGS[1], [[3, 5], [7, 8, 9, 10]]),  # club-tail: its four legs
        ]
        for index, make, expected in cases:
            with self.subTest(drawing=index):
                self.assertEqual(alike.groups(pictures(index, make)), expected)

    def test_shape_and_size_decide_not_place_or_side(self):
        boot = "M0,0l120,0 0,60 -60,0 0,140 -60,0z"
        mirrored = "M120,0l-120,0 0,60 60,0 0,140 60,0z"
        bigger = "M0,0l160,0 0,80 -80,0 0,190 -80,0z"
        square = "M0,0l120,0 0,200 -120,0z"
        found = alike.groups([svg(boot), svg("M40,30" + boot[3:]), svg(mirrored), svg(bigger),
                              svg(square)])
        self.assertEqual(found, [[1, 2, 3]])

    def test_reads_only_shapes_it_understands(self):
        with self.assertRaises(ValueError):
            alike.polygons(svg("M0,0C10,10 20,20 30,0z"))
        self.assertEqual(alike.polygons(svg("M0,0l10,0 0,10z").replace('fill="#ff0000"',
                                                                      'fill="none"')), [])


if __name__ == "__main__":
    unittest.main()
