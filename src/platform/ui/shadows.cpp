/*
 * Renders a soft shadow image for a shape. The shape's antialiased coverage is painted into an
 * alpha mask padded on every side by the blur's reach, copied to floats, and blurred by up to
 * three box passes, each one along rows and then along columns. Together these approximate a
 * Gaussian with standard deviation radius × dpr. The result is written as premultiplied colour,
 * and its origin maps the image back onto the shape's coordinates.
 */
#include "platform/ui/shadows.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Three box blurs in a row come within a few percent of a Gaussian at any radius
// and cost the same however wide it is.
std::array<int, 3> boxRadii(double sigma) {
    constexpr int passes = 3;
    // The box width w whose n passes have variance σ² satisfies n(w²−1)/12 = σ². For σ = 2: √17 ≈
    // 4.12, lower becomes 4, is odd-adjusted to 3, and upper is 5.
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // Counts how many passes use the lower width. For σ = 2: (48 − 27 − 36 − 9) / −16 = 1.5, which
    // rounds to 2, giving radii {1, 1, 2}.
    const double mIdeal =
        (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over `count` lines of `length` samples: sample i of line j sits at
// j * lineStep + i * sampleStep. Zeros lie beyond the edges.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int count, int length, size_t lineStep,
             size_t sampleStep, int radius) {
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < count; ++line) {
        const size_t base = size_t(line) * lineStep;
        const auto at = [&](int i) { return base + size_t(i) * sampleStep; };
        // The running sum is primed with samples 0..radius−1. Each step then adds the sample
        // radius ahead and drops the one radius+1 behind, keeping the window [i−r, i+r]. The
        // divisor stays 2r+1 at the edges, so the missing samples count as zero. Example: r = 1 on
        // [1, 1, 1] gives [⅔, 1, ⅔].
        float sum = 0;
        for (int i = 0; i < std::min(radius, length); ++i)
            sum += in[at(i)];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length)
                sum += in[at(i + radius)];
            if (i - radius - 1 >= 0)
                sum -= in[at(i - radius - 1)];
            out[at(i)] = sum * scale;
        }
    }
}

} // namespace

namespace Shadows {

// Three standard deviations rounded up, plus one; a radius of 2 gives 7, and a negative radius
// gives 1.
double reach(double radius) { return std::ceil(3 * std::max(0.0, radius)) + 1; }

Image render(const QPainterPath& shape, double radius, const QColor& color, qreal dpr) {
    const QRectF bounds = shape.boundingRect();
    if (bounds.isEmpty() || dpr <= 0)
        return {};
    // Pads in device pixels, flooring the left and top and ceiling the right and bottom so the
    // whole shape fits. For bounds 0..10, dpr 2 and radius 2: pad is 14, left is −14 and width is
    // 48.
    const int pad = int(std::ceil(reach(radius) * dpr));
    const int left = int(std::floor(bounds.left() * dpr)) - pad;
    const int top = int(std::floor(bounds.top() * dpr)) - pad;
    const int width = int(std::ceil(bounds.right() * dpr)) + pad - left;
    const int height = int(std::ceil(bounds.bottom() * dpr)) + pad - top;

    QImage coverage(width, height, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps a shape point x to x·dpr − left, so the padded bounds start at pixel 0.
        painter.setTransform(QTransform::fromTranslate(-left, -top).scale(dpr, dpr));
        painter.fillPath(shape, Qt::black);
    }
    std::vector<float> a(size_t(width) * size_t(height));
    std::vector<float> b(a.size());
    for (int y = 0; y < height; ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = 0; x < width; ++x)
            a[size_t(y) * width + x] = line[x] / 255.0f;
    }
    const double sigma = radius * dpr;
    // Below half a device pixel the antialiased coverage is used unblurred.
    if (sigma >= 0.5) {
        for (int r : boxRadii(sigma)) {
            // A zero radius is a width-1 box, which leaves the data unchanged.
            if (r <= 0)
                continue;
            // Rows go from a into b and columns come back into a, so a holds the result after
            // every pair.
            boxPass(a, b, height, width, size_t(width), 1, r); // rows
            boxPass(b, a, width, height, 1, size_t(width), r); // columns
        }
    }

    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    const float red = float(color.redF()), green = float(color.greenF()), blue = float(color.blueF());
    const float alpha = float(color.alphaF());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Clamping absorbs float drift; the colour's alpha scales the coverage, and the colour
            // channels are then multiplied by it for premultiplied storage.
            const float c = std::clamp(a[size_t(y) * width + x], 0.0f, 1.0f) * alpha;
            line[x] = qRgba(int(std::lround(red * c * 255)), int(std::lround(green * c * 255)),
                            int(std::lround(blue * c * 255)), int(std::lround(c * 255)));
        }
    }
    result.setDevicePixelRatio(dpr);
    return {result, QPointF(left / dpr, top / dpr)};
}

} // namespace Shadows
