#pragma once

// Every text of the window takes the widths its font gives it at its size, whatever hinting the
// machine's font settings ask for. With full hinting each glyph's advance is rounded to a whole
// pixel, and a caption laid out for its place may no longer fit it, or break its line elsewhere:
// the glyphs keep to the pixel grid vertically only, as the stock settings have them, so a text
// lays out alike on every terminal. Called once, before the first window is made.
void keepTextWidthsScalable();
