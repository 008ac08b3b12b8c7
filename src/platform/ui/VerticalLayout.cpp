/*
 * Stacks child rects by rewriting their anchors, sizes and positions. While UiLayout resolves the
 * node, fit() runs first and sets the node's height from its children; place() follows, before the
 * children resolve against what it wrote. Both count children by the same test, so the height
 * matches the stack.
 */
#include "platform/ui/VerticalLayout.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/GrowWithText.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
void parsePadding(VerticalLayout& l, const Json& v, LoadContext& ctx) {
    float f = 0;
    if (layout_detail::readScalar(v, f)) {
        l.padding = {f, f, f, f};
        return;
    }
    if (!v.is_array() || v.size() != 4) return ctx.fail("expected a number or [left, right, top, bottom]");
    float p[4];
    // Padding is written only after all four entries parse, so a bad one leaves the old value
    // whole.
    for (size_t i = 0; i < 4; ++i)
        if (!layout_detail::readScalar(v[i], p[i])) return ctx.fail("expected numbers");
    l.padding = {p[0], p[1], p[2], p[3]};
}

const bool registered =
    ComponentRegistry::instance()
        .add<VerticalLayout>("VerticalLayout")
        .field("spacing", &VerticalLayout::spacing)
        .field("padding", std::function<void(VerticalLayout&, const Json&, LoadContext&)>(parsePadding))
        .field("childControlWidth", &VerticalLayout::childControlWidth)
        .field("fitHeight", &VerticalLayout::fitHeight)
        .done();

bool laidOut(const SceneNode& ch) {
    return ch.activeSelf() && !ch.isDestroyed() && ch.rect;
}
}  // namespace

float VerticalLayout::contentHeight() const {
    float h = padding.top + padding.bottom;
    int n = 0;
    for (auto& ch : node()->children())
        if (laidOut(*ch)) {
            h += ch->rect->sizeDelta.y;
            ++n;
        }
    // Spacing goes between children only: three of height 40 with spacing 10 and no padding give
    // 120 + 20 = 140.
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return h;
}

void VerticalLayout::fit() {
    SceneNode* n = node();
    // With its vertical anchors apart, the node's height also depends on its parent, so
    // sizeDelta.y is not the height and is left alone.
    if (!fitHeight || !n->rect || n->rect->anchorMin.y != n->rect->anchorMax.y) return;
    // The children's heights grow with the text size before they are added up.
    for (auto& ch : n->children())
        if (laidOut(*ch))
            if (auto* g = UiLayout::growOn(*ch)) g->apply(n->rect->sizeDelta);
    n->rect->sizeDelta.y = contentHeight();
}

void VerticalLayout::place() {
    float cursor = padding.top;
    for (auto& ch : node()->children()) {
        if (!laidOut(*ch)) continue;
        RectTransform& rt = *ch->rect;
        float h = rt.sizeDelta.y;
        if (childControlWidth) {
            rt.anchorMin = {0, 1};
            rt.anchorMax = {1, 1};
            // The anchors span the parent's width, so this is what is taken off it. With left 10,
            // right 30 and pivot 0.5, the width shrinks by 40 and x becomes 10 - 40 * 0.5 = -10.
            rt.sizeDelta.x = -(padding.left + padding.right);
            rt.anchoredPosition.x = padding.left - (padding.left + padding.right) * rt.pivot.x;
        } else {
            rt.anchorMin = rt.anchorMax = {0, 1};
            rt.anchoredPosition.x = padding.left + rt.sizeDelta.x * rt.pivot.x;
        }
        // Y runs down from the parent's top edge as negative values: cursor 20, height 40 and
        // pivot 0.5 put the pivot at -40.
        rt.anchoredPosition.y = -cursor - h * (1 - rt.pivot.y);
        cursor += h + spacing;
    }
}

}  // namespace engine
