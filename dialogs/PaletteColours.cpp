// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PaletteColours.h"

#include <algorithm>
#include <cmath>

namespace dialogs
{

namespace
{

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor blend(const QColor& from, const QColor& towards, double share)
{
    const QColor a = from.toRgb();
    const QColor b = towards.toRgb();
    const auto mix = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())));
}

// Shares tried, most colour first; the last is the palette's own colour.
constexpr double TintShares[] = {0.25, 0.2, 0.15, 0.1, 0.05, 0.0};

} // namespace

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor filledTint(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    for (const double share : TintShares) {
        const QColor tint = blend(base, highlight, share);
        if (contrastRatio(tint, palette.color(QPalette::Text)) >= ReadableContrast &&
            contrastRatio(tint, palette.color(QPalette::ButtonText)) >= ReadableContrast)
            return tint;
    }
    return base;
}

QColor warningText(const QPalette& palette)
{
    const QColor red(0xc0, 0x00, 0x00);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    for (int step = 0; step <= 20; ++step) {
        const QColor warning = blend(red, text, step / 20.0);
        if (contrastRatio(warning, window) >= ReadableContrast)
            return warning;
    }
    return text;
}

} // namespace dialogs
