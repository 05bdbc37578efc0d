#include <cstddef>

#include "graphics/display.h"
#include "intro/intro.h"
#include "state/colours.h"

namespace {

// Letter outlines in font units (0.2 page units), origin at the bottom left, 7 units high; each
// letter is a few filled pieces. A piece lists its corners as x0, y0, x1, y1, ...
struct Piece {
    int n;
    double xy[24];
};
struct Letter {
    double x0;  // page x of the letter origin
    int pieces;
    Piece piece[3];
};

const Letter kLetters[6] = {
    // V: two legs meeting at the foot.
    {2.0, 2, {{4, {0, 7, 1.3, 7, 3.1, 0, 1.9, 0}}, {4, {3.7, 7, 5, 7, 3.1, 0, 1.9, 0}}}},
    // E
    {3.2, 1, {{12, {0,   0,   4.5, 0,   4.5, 1.2, 1.3, 1.2, 1.3, 2.9, 3.8, 2.9,
                    3.8, 4.1, 1.3, 4.1, 1.3, 5.8, 4.5, 5.8, 4.5, 7,   0,   7}}}},
    // S, squared off.
    {4.4, 1, {{12, {0, 0, 5, 0, 5, 4.1, 1.3, 4.1, 1.3, 5.8, 5, 5.8, 5, 7, 0, 7, 0, 2.9, 3.7, 2.9, 3.7, 1.2, 0, 1.2}}}},
    // P: the stem and the bowl.
    {5.8, 2, {{4, {0, 0, 1.3, 0, 1.3, 7, 0, 7}}, {12, {1.3, 7,   4.3, 7,   5.5, 5.8, 5.5, 4.1, 4.3, 2.9, 1.3, 2.9,
                                                       1.3, 4.1, 3.9, 4.1, 4.2, 4.4, 4.2, 5.5, 3.9, 5.8, 1.3, 5.8}}}},
    // R: P with a leg.
    {7.2,
     3,
     {{4, {0, 0, 1.3, 0, 1.3, 7, 0, 7}},
      {12, {1.3, 7,   4.3, 7,   5.5, 5.8, 5.5, 4.1, 4.3, 2.9, 1.3, 2.9,
            1.3, 4.1, 3.9, 4.1, 4.2, 4.4, 4.2, 5.5, 3.9, 5.8, 1.3, 5.8}},
      {4, {2.6, 2.9, 3.9, 2.9, 5.5, 0, 4.1, 0}}}},
    // A: two legs meeting at the top and the bar.
    {8.6,
     3,
     {{4, {0, 0, 1.3, 0, 3.6, 7, 2.4, 7}},
      {4, {4.7, 0, 6, 0, 3.6, 7, 2.4, 7}},
      {4, {1.2, 2.0, 4.8, 2.0, 4.4, 3.2, 1.6, 3.2}}}},
};

constexpr double kScale = 0.2;  // page units per font unit
constexpr double kBaseY = 4.5;

}  // namespace

void GRAPHICTITLE() {
    SCREENCOLOR(colour::Blue);
    for (const Letter& l : kLetters)
        for (int p = 0; p < l.pieces; ++p) {
            const Piece& piece = l.piece[p];
            double xs[12], ys[12];
            for (int k = 0; k < piece.n; ++k) {
                xs[k] = l.x0 + kScale * piece.xy[2 * k];
                ys[k] = kBaseY + kScale * piece.xy[2 * k + 1];
            }
            SCREENFILL(static_cast<int16_t>(piece.n), xs, ys);
        }
}
