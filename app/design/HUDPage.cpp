/*
 * Looks up a page's label in the string tables, using its English wording as the key.
 */
#include "app/design/HUDPage.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

QString accessibilityLabel(HUDPage page) {
    return NimbrelLocalization::text(accessibilityLabelKey(page));
}

}  // namespace nimbrel
