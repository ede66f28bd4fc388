/*
 * Moves a strip of pages under a drag and settles it on one of them. Drag calls change the offset,
 * Update measures its speed, and the release uses both to choose a page for GoToPage, after which
 * Update eases the offset to the target. SetPage is where the page is clamped and announced, and
 * Apply is where the offset reaches the strip and its items' scales. Start has to run first, as it
 * records the strip's resting position.
 */
#include "engine/ui/PagingScrollView.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Self = PagingScrollView;

const auto registration = Register<PagingScrollView>("PagingScrollView")
                              .Field("content", &Self::content)
                              .Field("pageWidth", &Self::pageWidth)
                              .Field("pageCount", &Self::pageCount)
                              .Field("startPage", &Self::startPage)
                              .Field("indicator", &Self::indicator)
                              .Field("dotColor", &Self::dotColor)
                              .Field("activeDotColor", &Self::activeDotColor)
                              .Field("scaleItems", &Self::scaleItems)
                              .Field("minItemScale", &Self::minItemScale)
                              .Field("flingSpeed", &Self::flingSpeed)
                              .Field("snapRate", &Self::snapRate)
                              .Field("currentPage", &Self::currentPage)
                              .Method("GoToPage", &Self::GoToPage)
                              .Method("JumpToPage", &Self::JumpToPage)
                              .Method("NextPage", &Self::NextPage)
                              .Method("PreviousPage", &Self::PreviousPage)
                              .Method("PageCount", &Self::PageCount)
                              .Method("IsMoving", &Self::IsMoving);

// Past either end the strip moves a third as far as the pointer.
constexpr float edgeResistance = 1.0f / 3.0f;
// Closer than this to its page, the strip is put exactly there and the snap ends.
constexpr float restDistance = 0.5f;

} // namespace

float PagingScrollView::PageWidth() const {
    if (pageWidth > 0) {
        return pageWidth;
    }
    const float width = Layout::WorldRect(GetObject()).width;
    // The result is above zero in each case, which the divisions by page width rely on.
    return width > 0 ? width : Layout::canvasWidth;
}

int PagingScrollView::PageCount() const {
    if (pageCount > 0) {
        return pageCount;
    }
    const int children = content ? static_cast<int>(content->Children().size()) : 0;
    // At least one page even for an empty strip, so MaxOffset is not negative and the clamp in
    // SetPage has a valid range.
    return std::max(1, children);
}

float PagingScrollView::MaxOffset() const {
    return PageWidth() * static_cast<float>(PageCount() - 1);
}

void PagingScrollView::Start() {
    if (content) {
        // Taken before the first Apply, which overwrites this position.
        origin = content->rect.position.x;
    }
    started = true;
    JumpToPage(startPage);
}

void PagingScrollView::SetPage(int page) {
    page = std::clamp(page, 0, PageCount() - 1);
    if (page != currentPage) {
        currentPage = page;
        pageChanged.Raise(page);
    }
    // Done even when the page is unchanged, so the dots get their colours at the start, when page
    // 0 is already current.
    ApplyIndicator();
}

void PagingScrollView::JumpToPage(int page) {
    SetPage(page);
    // Uses currentPage, not the argument, because SetPage may have clamped it: page 9 of 3 lands
    // on 2. Setting all three offsets together leaves no distance to ease over and no false speed.
    offset = target = lastOffset = PageWidth() * static_cast<float>(currentPage);
    snapping = false;
    velocity = 0;
    Apply();
}

void PagingScrollView::GoToPage(int page) {
    if (!started) {
        // The strip's origin is not known yet, so the request replaces the start page and Start
        // carries it out.
        startPage = page;
        return;
    }
    SetPage(page);
    target = PageWidth() * static_cast<float>(currentPage);
    // During a drag the strip stays with the finger and the release chooses the page again.
    // Otherwise a snap begins only if there is more than the rest distance to cover.
    snapping = !dragging && std::fabs(target - offset) > restDistance;
    if (!dragging && !snapping) {
        offset = target;
        Apply();
    }
}

// Where the finger has taken the strip, and where the strip shows: past either end it moves
// only a third as far.
float PagingScrollView::Resisted(float raw) const {
    if (raw < 0) {
        return raw * edgeResistance;
    }
    if (raw > MaxOffset()) {
        return MaxOffset() + (raw - MaxOffset()) * edgeResistance;
    }
    return raw;
}

void PagingScrollView::OnBeginDrag(Vec2) {
    dragging = true;
    snapping = false;
    velocity = 0;
    lastOffset = offset;
    if (offset < 0) {
        // Undoes Resisted so that catching the strip past an end does not make it jump: shown at
        // -20, the finger's offset is -60, which Resisted turns back into -20.
        fingerOffset = offset / edgeResistance;
    } else if (offset > MaxOffset()) {
        fingerOffset = MaxOffset() + (offset - MaxOffset()) / edgeResistance;
    } else {
        fingerOffset = offset;
    }
}

void PagingScrollView::OnDrag(Vec2 delta) {
    if (!dragging) {
        return;
    }
    // Dragging to the left moves the strip left: the offset grows.
    fingerOffset -= delta.x;
    offset = Resisted(fingerOffset);
    Apply();
}

void PagingScrollView::OnEndDrag(Vec2) {
    if (!dragging) {
        return;
    }
    dragging = false;
    const float width = PageWidth();
    // At width 720, a slow release at offset 800 rounds 1.11 to page 1. A fast one goes to page 2
    // if the offset was growing, or to page 1 if it was shrinking. Results past either end are
    // clamped by SetPage.
    int page = static_cast<int>(std::lround(offset / width));
    if (std::fabs(velocity) >= flingSpeed) {
        // A fling turns to the next page in its direction, one page at a time.
        page = velocity > 0 ? static_cast<int>(std::floor(offset / width)) + 1
                            : static_cast<int>(std::ceil(offset / width)) - 1;
    }
    GoToPage(page);
}

void PagingScrollView::Update() {
    if (!dragging && !snapping) {
        return;
    }
    const auto dt = static_cast<float>(Time::UnscaledDeltaTime());
    if (dragging) {
        // A frame with no elapsed time would divide by zero, so it keeps the earlier velocity.
        if (dt > 0) {
            // Smoothed, so one uneven frame does not decide a fling.
            const float now = (offset - lastOffset) / dt;
            // A finger held still brings the speed down to 0.35 of its value each frame, 1000 to
            // 350 to about 122, so a pause before the release prevents a fling.
            velocity = velocity * 0.35f + now * 0.65f;
        }
        lastOffset = offset;
        return;
    }
    // Exponential easing covers the same share of the distance in a given time at any frame rate.
    // With rate 14 and a 1/60 second step it is about 21 percent, so 720 away moves about 150
    // first.
    offset += (target - offset) * (1.0f - std::exp(-snapRate * dt));
    if (std::fabs(target - offset) <= restDistance) {
        // Easing alone only approaches the target, so the last bit is closed here and Update can
        // go idle.
        offset = target;
        snapping = false;
    }
    lastOffset = offset;
    Apply();
}

void PagingScrollView::Apply() {
    if (content) {
        content->rect.position.x = origin - offset;
    }
    // Comes after the strip has moved, since the scales depend on where the items now stand.
    ApplyScale();
}

void PagingScrollView::ApplyScale() {
    if (!scaleItems || !content) {
        return;
    }
    // Both centres are in canvas coordinates, so they can be compared directly.
    const float middle = Layout::WorldRect(GetObject()).Center().x;
    const float width = PageWidth();
    for (const auto& item : content->Children()) {
        item->rect.scale = {1, 1}; // measured where it stands unscaled
        const float centre = Layout::WorldRect(*item).Center().x;
        // Held to 1, so items more than a page away do not shrink below minItemScale. With a
        // minimum of 0.8, an item half a page off gets 1 - 0.2 * 0.5 = 0.9.
        const float away = std::min(1.0f, std::fabs(centre - middle) / width);
        const float scale = 1.0f - (1.0f - minItemScale) * away;
        item->rect.scale = {scale, scale};
    }
}

void PagingScrollView::ApplyIndicator() {
    if (!indicator) {
        return;
    }
    const auto& dots = indicator->Children();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // A child without an Image is passed over but still takes up an index, so the dots after
        // it keep matching their pages.
        if (auto* image = dots[i]->GetComponent<Image>()) {
            image->color = static_cast<int>(i) == currentPage ? activeDotColor : dotColor;
        }
    }
}

} // namespace engine
