#include "TitleTextRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Titles are laid out at the screen resolution the toolkit measures with.
constexpr double kDotsPerInch = 96.0;
constexpr long kMaxSide = 32768;
constexpr long kMaxPixels = 32L << 20;

// Faces of the script look in the order the toolkit prefers them. Where none is
// installed the toolkit takes the system's first family by name; so does this, so that
// titles keep the look and size they have always had on a machine.
const char* const kScriptFaces[] = {"URW Chancery L", "Comic Sans MS"};

std::string FindScriptFace() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    g_free(families);
    g_object_unref(map);
    for (const char* preferred : kScriptFaces)
        if (std::find(names.begin(), names.end(), preferred) != names.end()) return preferred;
    if (names.empty()) return "serif";
    return *std::min_element(names.begin(), names.end());
}

const std::string& ScriptFace() {
    static const std::string face = FindScriptFace();  // fonts do not change during a run
    return face;
}

// A pango layout of the text on its own font map, so that threads share nothing.
class TextLayout {
public:
    TextLayout(const TitleTextStyle& style, cairo_t* cr) : m_map(pango_cairo_font_map_new()) {
        m_context = pango_font_map_create_context(m_map);
        pango_cairo_context_set_resolution(m_context, kDotsPerInch);
        if (cr) pango_cairo_update_context(cr, m_context);
        m_layout = pango_layout_new(m_context);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, style.face.empty() ? ScriptFace().c_str() : style.face.c_str());
        pango_font_description_set_size(font, std::max(style.points, 1) * PANGO_SCALE);
        pango_layout_set_font_description(m_layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(m_layout, style.text.c_str(), -1);
    }
    ~TextLayout() {
        g_object_unref(m_layout);
        g_object_unref(m_context);
        g_object_unref(m_map);
    }
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    PangoLayout* get() const { return m_layout; }

private:
    PangoFontMap* m_map;
    PangoContext* m_context = nullptr;
    PangoLayout* m_layout = nullptr;
};

uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

void MeasureTitleText(const TitleTextStyle& style, int* width, int* height) {
    int w = 0, h = 0;
    if (!style.text.empty()) {
        TextLayout layout(style, nullptr);
        PangoRectangle logical{};
        pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
        w = logical.width;
        h = logical.height;
    }
    if (width) *width = w;
    if (height) *height = h;
}

bool RenderTitleText(const TitleTextStyle& style, const std::vector<TitleTextLayer>& layers, int width,
                     int height, TitleTextPixels* out) {
    if (!out || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long>(width) * height > kMaxPixels)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    if (!style.text.empty()) {
        TextLayout layout(style, cr);
        for (const TitleTextLayer& layer : layers) {
            cairo_set_source_rgb(cr, layer.red / 255.0, layer.green / 255.0, layer.blue / 255.0);
            cairo_move_to(cr, layer.x, layer.y);
            pango_cairo_show_layout(cr, layout.get());
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    out->width = width;
    out->height = height;
    out->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* to = out->rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, to += 4) {
            // Cairo keeps each pixel as a native 32-bit word A,R,G,B with the colour
            // multiplied by the alpha.
            const uint32_t pixel = row[x];
            const uint32_t alpha = pixel >> 24;
            if (alpha == 0) continue;
            to[0] = Unpremultiply((pixel >> 16) & 0xFF, alpha);
            to[1] = Unpremultiply((pixel >> 8) & 0xFF, alpha);
            to[2] = Unpremultiply(pixel & 0xFF, alpha);
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}
