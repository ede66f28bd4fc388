#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Signal.h"
#include "engine/ui/DragHandler.h"

namespace engine {

// A horizontal scroll view that pages. Its object is the viewport (give it a raycast-target
// image, which may be fully transparent, so drags between items reach it); `content` is the
// strip that moves. The strip follows a drag (with resistance past either end), a quick
// release flings it on to the next page, and any release snaps it to the nearest page. The
// page indicator's children are dots: the current page's dot takes `activeDotColor`, the
// others `dotColor`. With `scaleItems`, each child of the strip shrinks towards `minItemScale`
// as it moves a page away from the middle of the viewport.
//
// It costs nothing while still: the per-frame step returns at once unless a drag or a snap is
// under way, so a still map draws nothing new.
class PagingScrollView : public Component, public DragHandler {
public:
    Ref<Object> content;
    float pageWidth = 0; // 0: the viewport's width
    int pageCount = 0;   // 0: one page per child of the strip
    int startPage = 0;
    Ref<Object> indicator;
    Color dotColor{1, 1, 1, 0.45f};
    Color activeDotColor{1, 1, 1, 1};
    bool scaleItems = false;
    float minItemScale = 0.8f;
    float flingSpeed = 500; // canvas units per second: a faster release turns the page
    float snapRate = 14;    // per second: how quickly the strip closes on its page

    int currentPage = 0; // the page the strip rests on or is heading for
    Signal<PagingScrollView, int> pageChanged;

    void Start() override;
    void Update() override;
    double NextUpdateDue() const override { return IsMoving() ? 0 : never; }

    void OnBeginDrag(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasDelta) override;
    void OnEndDrag(Vec2 canvasPoint) override;

    void GoToPage(int page);   // snaps there; pages outside are held to the first / last
    void JumpToPage(int page); // there at once, without the snap
    void NextPage() { GoToPage(currentPage + 1); }
    void PreviousPage() { GoToPage(currentPage - 1); }
    int PageCount() const;
    float Offset() const { return offset; }
    bool IsMoving() const { return dragging || snapping; }

private:
    float PageWidth() const;
    float MaxOffset() const;
    float Resisted(float raw) const;
    void SetPage(int page);
    void Apply();
    void ApplyScale();
    void ApplyIndicator();

    float origin = 0;       // the strip's x position on page 0
    float offset = 0;       // how far the strip has moved left of page 0
    float fingerOffset = 0; // the offset the finger asks for, before any resistance
    float lastOffset = 0;
    float velocity = 0; // of the offset, canvas units per second
    float target = 0;
    bool dragging = false;
    bool snapping = false;
    bool started = false;
};

} // namespace engine
