"""Skyline bottom-left packing of frame rectangles into one sheet.

Rectangles are placed tallest first; each goes where its top edge ends lowest
(its y the smallest), ties broken by the leftmost position. Good enough for a
few hundred frames of mixed sizes, and fully deterministic.
"""


class Skyline:
    def __init__(self, width):
        self.width = width
        self.segments = [[0, 0, width]]  # x, y, length

    def _fit(self, index, w):
        x = self.segments[index][0]
        if x + w > self.width:
            return None
        y, remaining, i = 0, w, index
        while remaining > 0:
            if i >= len(self.segments):
                return None
            y = max(y, self.segments[i][1])
            remaining -= self.segments[i][2]
            i += 1
        return y

    def insert(self, w, h):
        best = None
        for index in range(len(self.segments)):
            y = self._fit(index, w)
            if y is None:
                continue
            key = (y + h, self.segments[index][0])
            if best is None or key < best[0]:
                best = (key, index, y)
        if best is None:
            return None
        _, index, y = best
        x = self.segments[index][0]
        self._add(index, x, y + h, w)
        return x, y

    def _add(self, index, x, top, w):
        self.segments.insert(index, [x, top, w])
        i = index + 1
        while i < len(self.segments):
            seg = self.segments[i]
            prev = self.segments[i - 1]
            overlap = prev[0] + prev[2] - seg[0]
            if overlap <= 0:
                break
            seg[0] += overlap
            seg[2] -= overlap
            if seg[2] <= 0:
                del self.segments[i]
            else:
                break
        i = 0
        while i < len(self.segments) - 1:
            if self.segments[i][1] == self.segments[i + 1][1]:
                self.segments[i][2] += self.segments[i + 1][2]
                del self.segments[i + 1]
            else:
                i += 1

    def height(self):
        return max(seg[1] for seg in self.segments)


def pack(sizes, widths=(512, 1024, 2048), max_height=2048):
    """Place (name, w, h) rectangles; answer (sheet width, height, {name: (x, y)}).

    Takes the narrowest width whose packing stays under max_height and wastes
    the least area."""
    order = sorted(sizes, key=lambda item: (-item[2], -item[1], item[0]))
    widest = max((item[1] for item in order), default=1)
    best = None
    for width in widths:
        if width < widest:
            continue
        sky = Skyline(width)
        places = {}
        for name, w, h in order:
            spot = sky.insert(w, h)
            if spot is None:
                break
            places[name] = spot
        else:
            height = (sky.height() + 7) // 8 * 8
            if height > max_height:
                continue
            area = width * height
            if best is None or area < best[0]:
                best = (area, width, height, places)
    if best is None:
        raise ValueError("frames do not fit in one sheet; move some to another sheet")
    return best[1], best[2], best[3]
