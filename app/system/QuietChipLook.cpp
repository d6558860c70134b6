/*
 * Derives the chip's fill and title colours from hover alone: pointing raises white's opacity and
 * picks primary text.
 */
#include "app/system/QuietChipLook.h"

#include "app/design/DesignTokens.h"

namespace nimbrel::QuietChipLook {

RGBAColor fill(bool hovered) {
    return RGBAColor::white(1, hovered ? 0.14 : 0.08);
}

RGBAColor titleColor(bool hovered) {
    return hovered ? DesignTokens::textPrimary : DesignTokens::textSecondary;
}

}  // namespace nimbrel::QuietChipLook
