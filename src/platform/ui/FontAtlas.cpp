/*
 * Bakes a regular and a bold face into one shared distance-field atlas and turns text into quads
 * that sample it. Load must come first; it stores metrics and glyph boxes in ems, so the layout
 * code multiplies by the font size, and with `bake` off the text can still be measured. Text goes
 * through DecodeUtf8, then BreakLines, then Layout. InkBounds and FitSize reuse those steps so
 * that their measurements agree with what is drawn. Heights grow upward from the baseline.
 */
#include "platform/ui/FontAtlas.h"

#include "platform/io/RegularFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {
constexpr float kBakeSize = 44; // pixels per em in the atlas
constexpr int kPadding = 5;     // distance-field reach, pixels
constexpr unsigned char kOnEdge = 128;
// The field changes by 25.6 per pixel, so it falls from 128 on the outline to 0 at 5 pixels
// outside, just where the padding ends.
constexpr float kDistanceScale = 128.f / kPadding;
} // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // `n` is the number of continuation bytes the lead byte announces; 0 marks a byte that
        // cannot start a sequence.
        const int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // Keeps the payload bits of the lead byte: five for n = 1, four for 2, three for 3. For
        // the bytes C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = c & (0x3Fu >> n);
        bool ok = n > 0;
        for (int k = 1; ok && k <= n; ++k) {
            const size_t at = i + static_cast<size_t>(k);
            if (at >= s.size() || (static_cast<unsigned char>(s[at]) >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3Fu);
        }
        // A broken sequence costs one byte, not its announced length, so the text after it
        // survives: C3 followed by 'a' gives '?' and then 'a'.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

bool FontAtlas::Load(const std::string& regular, const std::string& bold, bool bake) {
    error_.clear();
    pixels_.assign(bake ? static_cast<size_t>(width_) * static_cast<size_t>(height_) : 0, 0);
    // Both faces share the pen, so the bold glyphs continue where the regular ones stopped. If the
    // regular face fails, the bold one is not tried.
    int penX = 1, penY = 1, row = 0;
    return Bake(faces_[0], regular, bake, penX, penY, row) && Bake(faces_[1], bold, bake, penX, penY, row);
}

bool FontAtlas::Bake(Face& face, const std::string& path, bool bake, int& penX, int& penY, int& rowHeight) {
    std::string bytes;
    std::string why = ReadRegularFile(path, bytes);
    // stb_truetype reads from this buffer through `info` and makes no copy, so the bytes must stay
    // in place while glyphs are baked.
    face.file.assign(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    if (!why.empty()) {
        error_ = "cannot read the font " + path + ": " + why;
        return false;
    }
    if (face.file.empty() ||
        !stbtt_InitFont(&info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
        error_ = "cannot read the font " + path;
        return false;
    }
    const float em = stbtt_ScaleForMappingEmToPixels(&info, 1.f); // font units to em
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    face.ascent = asc * em;
    face.descent = desc * em;
    face.lineGap = gap * em;
    const float scale = em * kBakeSize;
    face.glyphs.assign(256, Glyph{});
    for (std::uint32_t cp = 32; cp < 256; ++cp) {
        if (cp >= 127 && cp < 160)
            continue;
        int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the character; its slot stays absent and GlyphOf falls back
        // to '?'. The space is kept even then, as line breaking needs its advance.
        if (gi == 0 && cp != ' ')
            continue;
        Glyph& g = face.glyphs[cp];
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&info, gi, &adv, &lsb);
        g.advance = adv * em;
        g.present = true;
        // The box of the bare outline, without the distance-field padding. A glyph with no outline
        // keeps `ink` false, so it moves the pen in Layout but makes no quad.
        if (int ix0, iy0, ix1, iy1; cp != ' ' && stbtt_GetGlyphBox(&info, gi, &ix0, &iy0, &ix1, &iy1)) {
            g.ink = true;
            g.ix0 = ix0 * em;
            g.iy0 = iy0 * em;
            g.ix1 = ix1 * em;
            g.iy1 = iy1 * em;
        }
        if (!bake)
            continue;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, gi, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        if (!sdf)
            continue; // a blank glyph (the space)
        // Glyphs fill the atlas in rows with a one-pixel gap, which keeps filtering from picking
        // up a neighbour. A new row starts below the tallest glyph of the last one.
        if (penX + w + 1 > width_) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > height_) {
            stbtt_FreeSDF(sdf, nullptr);
            continue; // out of room: the glyph draws as nothing
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(sdf + y * w, w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>((penY + y) * width_ + penX));
        stbtt_FreeSDF(sdf, nullptr);
        // The glyph's top row is atlas row penY, which GL samples at v = penY / height: the
        // uv rect runs from the glyph's bottom (y) with a negative height to its top.
        g.uv = Rect(float(penX) / width_, float(penY + h) / height_, float(w) / width_, -float(h) / height_);
        // stb_truetype measures offsets downward from the baseline, hence the flipped signs. With
        // yoff = -33 and h = 44 the quad reaches from y0 = -0.25 to y1 = 0.75 em. Unlike the ink
        // box, it includes the padding.
        g.x0 = xoff / kBakeSize;
        g.x1 = (xoff + w) / kBakeSize;
        g.y1 = -yoff / kBakeSize;
        g.y0 = -(yoff + h) / kBakeSize;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    return true;
}

// An unloaded face gives an empty glyph. A loaded one has 256 slots, so the index of '?' is in
// range for any character that is absent or beyond the table.
const FontAtlas::Glyph& FontAtlas::GlyphOf(const Face& f, std::uint32_t cp) const {
    static const Glyph none;
    if (f.glyphs.empty())
        return none;
    if (cp < f.glyphs.size() && f.glyphs[cp].present)
        return f.glyphs[cp];
    return f.glyphs['?'];
}

// Measures the text as a single line, with no wrapping.
float FontAtlas::LineWidth(std::string_view utf8, float size, bool bold) const {
    const Face& f = faces_[bold ? 1 : 0];
    float w = 0;
    for (std::uint32_t cp : DecodeUtf8(utf8))
        w += GlyphOf(f, cp).advance;
    return w * size;
}

FontAtlas::Lines FontAtlas::BreakLines(const Face& f, const std::vector<std::uint32_t>& cps, float size,
                                       float width) const {
    Lines out;
    auto& lines = out.lines;
    auto& widths = out.widths;
    lines.emplace_back();
    widths.push_back(0);
    size_t lastSpace = std::string::npos; // index in the current line
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = std::string::npos;
            continue;
        }
        if (cp == '\r')
            continue;
        auto& line = lines.back();
        float adv = GlyphOf(f, cp).advance * size;
        // The half pixel absorbs rounding. Spaces may hang over the edge, and a word with no space
        // before it on the line runs on past the width. If the 'o' of "one two" does not fit,
        // lastSpace is 3: the line is cut to "one", the space is dropped, and "tw" starts the next
        // line, where the 'o' is then added.
        if (widths.back() + adv > width + 0.5f && cp != ' ' && lastSpace != std::string::npos) {
            // Move the last word to a new line.
            std::vector<std::uint32_t> word(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1,
                                            line.end());
            line.resize(lastSpace);
            float w = 0;
            for (std::uint32_t c : line)
                w += GlyphOf(f, c).advance * size;
            widths.back() = w;
            // Growing `lines` can move its elements, so `line` must not be used from here on; the
            // code below goes through lines.back().
            lines.push_back(word);
            w = 0;
            for (std::uint32_t c : word)
                w += GlyphOf(f, c).advance * size;
            widths.push_back(w);
            lastSpace = std::string::npos;
        }
        // Taken before the push, so it is the index the space is about to get.
        if (cp == ' ')
            lastSpace = lines.back().size();
        lines.back().push_back(cp);
        widths.back() += adv;
    }
    return out;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, float size, bool bold, const Rect& box,
                                         TextAlignment alignment) const {
    std::vector<GlyphQuad> out;
    const Face& f = faces_[bold ? 1 : 0];
    if (f.glyphs.empty() || size <= 0)
        return out;
    const Lines broken = BreakLines(f, DecodeUtf8(utf8), size, box.width);
    const auto& lines = broken.lines;
    const auto& widths = broken.widths;

    // The descent is normally negative, so subtracting it adds to the height. With 0.8, -0.2 and a
    // gap of 0.1 at size 20, a line takes 22; two lines make a block of 44 - 2 = 42, as no gap
    // follows the last.
    const float lineHeight = (f.ascent - f.descent + f.lineGap) * size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - f.lineGap * size;
    const int a = static_cast<int>(alignment);
    // Relies on the order of the TextAlignment values, three columns to a row: 5 gives column 2
    // and row 1, which is right and middle.
    const int column = a % 3, row = a / 3; // left/centre/right, upper/middle/lower
    float top = row == 0   ? box.yMax()
                : row == 1 ? box.y + (box.height + blockHeight) * 0.5f
                           : box.y + blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        // A middle block of 42 in a box from 0 to 100 has its top at 71; with an ascent of 16 and
        // lines of 22 the baselines fall at 55 and 33.
        float baseline = top - f.ascent * size - lineHeight * static_cast<float>(li);
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - widths[li]) * 0.5f
                                : box.xMax() - widths[li];
        for (std::uint32_t cp : lines[li]) {
            const Glyph& g = GlyphOf(f, cp);
            if (g.ink) {
                GlyphQuad q;
                // The quad to draw includes the distance-field padding, while `ink` below is the
                // visible outline that InkBounds measures.
                q.screen =
                    Rect(x + g.x0 * size, baseline + g.y0 * size, (g.x1 - g.x0) * size, (g.y1 - g.y0) * size);
                q.uv = g.uv;
                q.ink = Rect(x + g.ix0 * size, baseline + g.iy0 * size, (g.ix1 - g.ix0) * size,
                             (g.iy1 - g.iy0) * size);
                out.push_back(q);
            }
            x += g.advance * size;
        }
    }
    return out;
}

Rect FontAtlas::InkBounds(std::string_view utf8, float size, bool bold, const Rect& box,
                          TextAlignment alignment) const {
    std::vector<GlyphQuad> quads = Layout(utf8, size, bold, box, alignment);
    // Text without ink, such as spaces alone, gives an empty rect at the centre of the box.
    if (quads.empty())
        return Rect(box.center().x, box.center().y, 0, 0);
    float x0 = quads[0].ink.x, y0 = quads[0].ink.y, x1 = quads[0].ink.xMax(), y1 = quads[0].ink.yMax();
    for (const GlyphQuad& q : quads) {
        x0 = std::min(x0, q.ink.x);
        y0 = std::min(y0, q.ink.y);
        x1 = std::max(x1, q.ink.xMax());
        y1 = std::max(y1, q.ink.yMax());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Tries sizes 6% apart, such as 100, 94 and 88.36, and returns the first that fits. Lines are
// broken anew each time, since a smaller size may need fewer of them. `minSize` is returned
// without a check that it fits.
float FontAtlas::FitSize(std::string_view utf8, float size, float minSize, bool bold, const Rect& box) const {
    const Face& f = faces_[bold ? 1 : 0];
    if (f.glyphs.empty() || size <= 0)
        return size;
    const std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    for (float s = size;; s *= 0.94f) {
        if (s <= minSize)
            return minSize;
        const Lines broken = BreakLines(f, cps, s, box.width);
        float widest = 0;
        for (float w : broken.widths)
            widest = std::max(widest, w);
        // Must stay the same formula as the block height in Layout, or text judged to fit would be
        // drawn outside the box.
        const float block =
            (f.ascent - f.descent + f.lineGap) * s * static_cast<float>(broken.lines.size()) - f.lineGap * s;
        if (widest <= box.width + 0.5f && block <= box.height + 0.5f)
            return s;
    }
}

float FontAtlas::DrawnSize(const Text& text, float scale, const Rect& box) const {
    const float size = text.fontSize * scale;
    if (!text.resizeTextForBestFit)
        return size;
    // FitSize returns a minimum above the start size as it is, so the minimum is capped: a font
    // size of 20 with a minimum of 30 stays 20 instead of growing.
    return FitSize(text.text, size, std::min(size, text.resizeTextMinSize * scale), text.bold, box);
}

} // namespace sawfly
