#include "menu/cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/display.h"
#include "graphics/output1.h"
#include "menu/objectlookup.h"
#include "platform/platform.h"
#include "sky/transform.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/menu.h"
#include "state/numfmt.h"
#include "state/settings.h"

namespace {

constexpr int16_t kDrawColour = 10;
constexpr int16_t kMaxStep = 25;
// Keys closer together than this (hundredths of a second) make the cross accelerate.
constexpr int32_t kRepeatGap = 15;
constexpr int32_t kDay = 8640000;  // hundredths of a second in a day
constexpr int16_t kReturn = 13;
// The box is kept within this width so that its sides stay 16-bit pixel numbers.
constexpr int kMaxBoxWidth = 16000;
// The widest field of view each projection can draw (the configuration's limits).
constexpr double kMaxRFOV = 24.0;    // hours
constexpr double kMaxAngle = 180.0;  // degrees, PFOV and SFOV

// Plot units to device pixels of the 640 x 480 screen and back: the page conversion XCRT/YCRT
// followed by the page-to-device mapping, in fixed rounded constants that hold whatever the mode.
int16_t column_of(int32_t ix) { return static_cast<int16_t>((6715.0 - 0.639 * ix) / 11.0); }
int16_t row_of(int32_t iy) { return static_cast<int16_t>((0.479 * iy + 291.65) * 0.11764706); }
int16_t ix_of(int16_t column) { return static_cast<int16_t>(10500 - nint(17.214397 * column)); }
int16_t iy_of(int16_t row) { return static_cast<int16_t>(nint(17.745302 * row) - 600); }

// Visits the pixels of the cross: f(column, row, arm, slot), arm 0 horizontal, 1 vertical, slot
// 0..8 along the arm. Arms are cut at the frame.
template <class F>
void each_cross_pixel(F f) {
    const CursorViewRec& v = CURSORVIEW;
    const int x0 = v.CursorX - 4, y0 = v.CursorY - 4;
    for (int x = std::max<int>(x0, v.FrameLeft); x <= std::min(v.CursorX + 4, static_cast<int>(v.FrameRight)); ++x)
        f(x, v.CursorY, 0, x - x0);
    for (int y = std::max<int>(y0, v.FrameTop); y <= std::min(v.CursorY + 4, static_cast<int>(v.FrameBottom)); ++y)
        f(v.CursorX, y, 1, y - y0);
}

// Visits the pixels of the four corner marks: f(column, row, side, slot), side 0 left, 1 right;
// slots 0..7 top vertical leg, 8..14 top horizontal leg, 15..22 bottom vertical leg, 23..29 bottom
// horizontal leg. A side beyond the frame is skipped; legs are cut at the top and bottom of the frame.
template <class F>
void each_box_pixel(F f) {
    const CursorViewRec& v = CURSORVIEW;
    for (int side = 0; side < 2; ++side) {
        if (side == 0 && v.BoxLeft < v.FrameLeft) continue;
        if (side == 1 && v.BoxRight > v.FrameRight) continue;
        const int c = side == 0 ? v.BoxLeft : v.BoxRight;
        const int leg = side == 0 ? c + 1 : c - 7;  // first column of the horizontal legs
        if (v.BoxTop + 7 >= v.FrameTop) {
            for (int y = std::max(v.BoxTop, v.FrameTop); y <= v.BoxTop + 7; ++y) f(c, y, side, y - v.BoxTop);
            if (v.BoxTop >= v.FrameTop)
                for (int k = 0; k < 7; ++k) f(leg + k, v.BoxTop, side, 8 + k);
        }
        if (v.BoxBottom - 7 <= v.FrameBottom) {
            const int y0 = v.BoxBottom - 7;
            for (int y = y0; y <= std::min(v.BoxBottom, v.FrameBottom); ++y) f(c, y, side, 15 + y - y0);
            if (v.BoxBottom <= v.FrameBottom)
                for (int k = 0; k < 7; ++k) f(leg + k, v.BoxBottom, side, 23 + k);
        }
    }
}

void show() {
    READCURSOR();
    WRITECURSOR(kDrawColour);
    READVIEWPORT();
    WRITEVIEWPORT(kDrawColour);
}

double hours_in_day(double h) {
    double r = std::fmod(h, 24.0);
    if (r < 0.0) r += 24.0;
    return r >= 24.0 ? 0.0 : r;
}

// Moves the cross (and the box with it) by one key of the cursor pad. A part that would leave the
// frame rings the bell; a blocked horizontal part also cancels the vertical one.
void move_cross(int16_t key, int16_t step) {
    CursorViewRec& v = CURSORVIEW;
    const KeyCodesRec& k = KEYCODES;
    int dx = 0, dy = 0;
    if (key == k.LeftKey || key == k.HomeKey || key == k.EndKey) dx = -1;
    if (key == k.RightKey || key == k.PgUpKey || key == k.PgDnKey) dx = 1;
    if (key == k.HomeKey || key == k.UpKey || key == k.PgUpKey) dy = -1;
    if (key == k.EndKey || key == k.DownKey || key == k.PgDnKey) dy = 1;
    if (dx != 0) {
        if ((dx < 0 && v.CursorX <= v.FrameLeft) || (dx > 0 && v.CursorX >= v.FrameRight)) {
            platform::bell();
            return;
        }
        const int x = dx < 0 ? std::max(v.CursorX - step, static_cast<int>(v.FrameLeft))
                             : std::min(v.CursorX + step, static_cast<int>(v.FrameRight));
        const int shift = x - v.CursorX;
        v.CursorX = static_cast<int16_t>(x);
        v.BoxLeft = static_cast<int16_t>(v.BoxLeft + shift);
        v.BoxRight = static_cast<int16_t>(v.BoxRight + shift);
    }
    if (dy != 0) {
        if ((dy < 0 && v.CursorY <= v.FrameTop) || (dy > 0 && v.CursorY >= v.FrameBottom)) {
            platform::bell();
            return;
        }
        const int y = dy < 0 ? std::max(v.CursorY - step, static_cast<int>(v.FrameTop))
                             : std::min(v.CursorY + step, static_cast<int>(v.FrameBottom));
        const int shift = y - v.CursorY;
        v.CursorY = static_cast<int16_t>(y);
        v.BoxTop = static_cast<int16_t>(v.BoxTop + shift);
        v.BoxBottom = static_cast<int16_t>(v.BoxBottom + shift);
    }
}

int box_height(int width) { return static_cast<int>(width * 0.7585); }

// The widest box: the one whose field of view on Return is the projection's widest. The box may
// grow past the frame, so that "-" zooms out beyond the map's own field of view.
int widest_box() {
    const CursorViewRec& v = CURSORVIEW;
    const int frame_w = v.FrameRight - v.FrameLeft, frame_h = v.FrameBottom - v.FrameTop;
    if (MAPATTRIB.Projection == ProjectionKind::Rectangular) {
        if (!(MAPATTRIB.RFOV > 0.0)) return frame_w;
        return static_cast<int>(std::min<double>(std::floor(frame_w * kMaxRFOV / MAPATTRIB.RFOV), kMaxBoxWidth));
    }
    const double fov = MAPATTRIB.Projection == ProjectionKind::Polar ? MAPATTRIB.PFOV : ALTAZVIEW.SFOV;
    if (!(fov > 0.0)) return frame_w;
    const double tallest = std::floor(frame_h * kMaxAngle / fov);
    int w = static_cast<int>(std::min<double>(tallest / 0.7585 + 1.0, kMaxBoxWidth));
    while (w > frame_w && box_height(w) > tallest) --w;
    return std::max(w, frame_w);
}

// "+" (grow = false) narrows the box by up to step pixels a side, down to 15 pixels wide; "-" widens
// it up to the widest box. The height follows the width at the map's aspect, about the cross.
void resize_box(bool grow, int16_t step) {
    CursorViewRec& v = CURSORVIEW;
    WRITEVIEWPORT(0);
    const int w = v.BoxRight - v.BoxLeft;
    const int widest = widest_box();
    int d = 0;
    if (!grow && w >= 16) {
        d = std::min((w - 15) / 2, static_cast<int>(step));
    } else if (grow && (widest - w) / 2 > 0) {
        d = -std::min((widest - w) / 2, static_cast<int>(step));
    } else {
        platform::bell();
        READVIEWPORT();
        WRITEVIEWPORT(kDrawColour);
        return;
    }
    v.BoxLeft = static_cast<int16_t>(v.BoxLeft + d);
    v.BoxRight = static_cast<int16_t>(v.BoxRight - d);
    const int h = box_height(v.BoxRight - v.BoxLeft);
    v.BoxTop = static_cast<int16_t>(v.CursorY - h / 2);
    v.BoxBottom = static_cast<int16_t>(v.BoxTop + h);
    READVIEWPORT();
    WRITEVIEWPORT(kDrawColour);
}

// The sky coordinates under the cross become the map centre and are shown on the message line.
// ra0, dec0: the centre when the tool started (a Polar map is read about its pole through it).
void read_out(double ra0, double dec0) {
    const CursorViewRec& v = CURSORVIEW;
    const bool horizon = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    sky_under_point(ix_of(v.CursorX), iy_of(v.CursorY), ra0, dec0, horizon ? ALTAZVIEW.Azim : MAPATTRIB.RA,
                    horizon ? ALTAZVIEW.Elev : MAPATTRIB.Dec);
    std::string text;
    COORDSLABEL(text);
    if (text.size() > 40) text.resize(40);
    map_message(20, text);
}

// A box narrower than the frame is centred on the cross; a box as wide as the frame or wider stays
// where it is, since moved with the cross it would leave a lone corner mark in the middle of the map.
void centre_box() {
    CursorViewRec& v = CURSORVIEW;
    const int w = v.BoxRight - v.BoxLeft, h = v.BoxBottom - v.BoxTop;
    if (w >= v.FrameRight - v.FrameLeft) return;
    v.BoxLeft = static_cast<int16_t>(v.CursorX - w / 2);
    v.BoxRight = static_cast<int16_t>(v.BoxLeft + w);
    v.BoxTop = static_cast<int16_t>(v.CursorY - h / 2);
    v.BoxBottom = static_cast<int16_t>(v.BoxTop + h);
}

// The cross to a pixel of the screen, kept inside the frame.
void place_cross(int column, int row) {
    CursorViewRec& v = CURSORVIEW;
    v.CursorX = static_cast<int16_t>(std::clamp<int>(column, v.FrameLeft, v.FrameRight));
    v.CursorY = static_cast<int16_t>(std::clamp<int>(row, v.FrameTop, v.FrameBottom));
    centre_box();
}

// Return: the field of view shrinks or grows with the box.
void scale_field() {
    const CursorViewRec& v = CURSORVIEW;
    const double frame_w = v.FrameRight - v.FrameLeft, frame_h = v.FrameBottom - v.FrameTop;
    const double box_w = v.BoxRight - v.BoxLeft, box_h = v.BoxBottom - v.BoxTop;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Stereographic:
            if (frame_h > 0) ALTAZVIEW.SFOV = std::min(ALTAZVIEW.SFOV * box_h / frame_h, kMaxAngle);
            break;
        case ProjectionKind::Rectangular:
            if (frame_w > 0) MAPATTRIB.RFOV = std::min(MAPATTRIB.RFOV * box_w / frame_w, kMaxRFOV);
            break;
        case ProjectionKind::Polar:
            if (frame_h > 0) MAPATTRIB.PFOV = std::min(MAPATTRIB.PFOV * box_h / frame_h, kMaxAngle);
            break;
    }
}

}  // namespace

int16_t pixel_column(int32_t ix) { return column_of(ix); }
int16_t pixel_row(int32_t iy) { return row_of(iy); }
int16_t plot_x(int16_t column) { return ix_of(column); }
int16_t plot_y(int16_t row) { return iy_of(row); }

void sky_under_point(double ix, double iy, double lon0, double lat0, double& lon, double& lat) {
    const double dx = ix - PAGEFRAME.CenterX;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Stereographic:
            COORDSTOALTAZ(static_cast<int16_t>(std::clamp(std::lround(ix), -32768L, 32767L)),
                          static_cast<int16_t>(std::clamp(std::lround(iy), -32768L, 32767L)), lon, lat);
            break;
        case ProjectionKind::Rectangular: {
            const double per_unit = VIEWSCALE.FovWidth / PAGEFRAME.Width;  // hours per plot unit
            lon = hours_in_day(dx * per_unit + VIEWSCALE.CenterLon);
            lat = std::clamp((PAGEFRAME.CenterY - iy) * 15.0 * per_unit + VIEWSCALE.CenterLat, -90.0, 90.0);
            break;
        }
        case ProjectionKind::Polar: {
            const int sign = POLARSIDE.Sign;
            const double k = PAGEFRAME.Height / MAPATTRIB.PFOV;  // plot units per degree
            const double a = (iy - PAGEFRAME.CenterY) * sign;
            const double y = a - k * (std::fabs(lat0) - 90.0);
            lon = hours_in_day(lon0 + std::atan2(dx, y) * ANGLECONST.RadToDeg / 15.0);
            // Beyond 180 degrees from the pole the map shows no sky: the centre stops at the other pole.
            lat = std::clamp((90.0 - std::sqrt(y * y + dx * dx) / k) * sign, -90.0, 90.0);
            break;
        }
    }
}

void READCURSOR() {
    each_cross_pixel([](int x, int y, int arm, int slot) {
        CURSORVIEW.CursorSave[arm][slot] = PIXELGET(static_cast<int16_t>(x), static_cast<int16_t>(y));
    });
}

void WRITECURSOR(int16_t colour) {
    each_cross_pixel([colour](int x, int y, int arm, int slot) {
        PIXELSET(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 colour == 0 ? CURSORVIEW.CursorSave[arm][slot] : colour);
    });
}

void READVIEWPORT() {
    each_box_pixel([](int x, int y, int side, int slot) {
        CURSORVIEW.BoxSave[side][slot] = PIXELGET(static_cast<int16_t>(x), static_cast<int16_t>(y));
    });
}

void WRITEVIEWPORT(int16_t colour) {
    each_box_pixel([colour](int x, int y, int side, int slot) {
        PIXELSET(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 colour == 0 ? CURSORVIEW.BoxSave[side][slot] : colour);
    });
}

void MOUSE(bool& moved, int16_t first) {
    CursorViewRec& v = CURSORVIEW;
    v.FrameLeft = v.BoxLeft = column_of(PAGEFRAME.XMax);
    v.FrameRight = v.BoxRight = column_of(PAGEFRAME.XMin);
    v.FrameTop = v.BoxTop = row_of(PAGEFRAME.YMin);
    v.FrameBottom = v.BoxBottom = row_of(PAGEFRAME.YMax);
    map_message(20, "Hit <Return> to redraw map at new center");
    v.CursorX = 319;
    v.CursorY = 246;
    moved = true;
    int32_t previous = 0;
    int16_t step = 1;
    KEYREPEAT(0);
    const bool horizon = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    const double lon0 = horizon ? ALTAZVIEW.Azim : MAPATTRIB.RA;
    const double lat0 = horizon ? ALTAZVIEW.Elev : MAPATTRIB.Dec;

    int clicks = 0;  // a second click re-centres
    for (;;) {
        show();
        int16_t key = 0;
        for (;;) {
            if (first != 0) {
                key = first;  // the click or wheel step that started the tool
                first = 0;
            } else {
                key = WAITKEY();
            }
            const int32_t now = platform::clock_hundredths();
            int32_t elapsed = now - previous;
            if (elapsed < 0) elapsed += kDay;  // past midnight
            step = elapsed < kRepeatGap ? std::min<int16_t>(static_cast<int16_t>(step + 2), kMaxStep) : 1;
            previous = now;
            if (key == kEsc || key == platform::kMouseRight) {
                moved = false;
                if (horizon) {
                    ALTAZVIEW.Azim = lon0;
                    ALTAZVIEW.Elev = lat0;
                } else {
                    MAPATTRIB.RA = lon0;
                    MAPATTRIB.Dec = lat0;
                }
                KEYREPEAT(1);
                return;
            }
            if (key >= KEYCODES.HomeKey && key <= KEYCODES.PgDnKey) {
                WRITECURSOR(0);
                WRITEVIEWPORT(0);
                move_cross(key, step);
                break;
            }
            if (key == KEYCODES.PlusKey || key == KEYCODES.MinusKey) {
                resize_box(key == KEYCODES.MinusKey, step);
                continue;
            }
            if (key == kReturn) break;
            if (key == platform::kMouseLeft || key == platform::kMouseDouble || key == platform::kWheelUp ||
                key == platform::kWheelDown) {
                int column = 0, row = 0;
                platform::mouse_position(column, row);
                WRITECURSOR(0);
                WRITEVIEWPORT(0);
                place_cross(column, row);
                if (key == platform::kMouseLeft || key == platform::kMouseDouble) {
                    if (++clicks == 2) key = kReturn;
                } else {
                    // The wheel zooms about the pointer: the box, centred on the cross, resizes as
                    // with "+" (wheel up) and "-"; the read-out follows the cross.
                    READVIEWPORT();
                    resize_box(key == platform::kWheelDown, step);
                    WRITEVIEWPORT(0);
                    centre_box();
                }
                break;
            }
        }
        read_out(lon0, lat0);
        if (key == kReturn) break;
    }
    scale_field();
    KEYREPEAT(1);
}
