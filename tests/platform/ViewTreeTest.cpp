/*
 * Builds small trees of views by hand and checks their geometry, their order and which view a
 * point hits. A point passes from a view to its parent through the bounds origin, the anchor
 * point, the transform and the centre, and conversions between distant views chain these steps.
 * Hit testing runs the other way, from parent to child and from front to back, and falls back on
 * the parent when no child accepts the point. Parents share ownership of their children, while the
 * link back to the parent does not keep it alive. Most tests need no more than their own views,
 * but the flag that asks for a new frame is static.
 */
#include "support/PlatformTestSupport.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextView.h"
#include "platform/View.h"
#include "platform/ViewController.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace rodozidi;
using rodozidi::test::VirtualTimeTest;

namespace {


// Sine and cosine of a quarter turn are not exact in floating point, so transformed points are
// compared with a tolerance. Untransformed values are compared exactly.
void expectNear(Point p, Point q, double eps = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, eps) << "x";
    EXPECT_NEAR(p.y, q.y, eps) << "y";
}

void expectNear(const Rect& r, const Rect& s, double eps = 1e-9)
{
    EXPECT_NEAR(r.minX(), s.minX(), eps);
    EXPECT_NEAR(r.minY(), s.minY(), eps);
    EXPECT_NEAR(r.width(), s.width(), eps);
    EXPECT_NEAR(r.height(), s.height(), eps);
}

// These fixtures add nothing to the base class; they only group the tests by subject.
class ViewGeometry : public VirtualTimeTest { };
class HitTesting : public VirtualTimeTest { };
class Hierarchy : public VirtualTimeTest { };

} // namespace

TEST_F(ViewGeometry, FrameCenterAndBoundsAgree)
{
    auto v = View::make(Rect { 10, 20, 100, 50 });
    // The centre is the origin plus half the size: (10 + 50, 20 + 25).
    EXPECT_EQ(v->center(), (Point { 60, 45 }));
    EXPECT_EQ(v->bounds(), (Rect { 0, 0, 100, 50 }));
    v->setCenter({ 0, 0 });
    expectNear(v->frame(), { -50, -25, 100, 50 });
    // The centre stays at (0, 0), so the new size spreads around it and the frame starts at minus
    // half of it.
    v->setBounds({ 5, 5, 20, 10 });
    // The bounds origin scrolls the content, it does not move the view.
    expectNear(v->frame(), { -10, -5, 20, 10 });
    EXPECT_EQ(v->contentOffset(), (Point { 5, 5 }));
}

TEST_F(ViewGeometry, TransformActsAboutTheCentre)
{
    auto parent = View::make(Rect { 0, 0, 500, 500 });
    auto v = View::make(Rect { 100, 100, 100, 40 });
    parent->addSubview(v);
    // With y pointing down, a quarter turn takes an offset (x, y) to (-y, x). The top-left corner,
    // at (-50, -20) from the centre, goes to (20, -50), which is (170, 70) in the parent.
    v->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    // A quarter turn about (150, 120): the frame turns upright around it.
    expectNear(v->frame(), { 130, 70, 40, 100 });
    // Exact, because a transform changes the frame but not the stored centre.
    EXPECT_EQ(v->center(), (Point { 150, 120 }));
    // The view's top-left corner lands to the right of the centre.
    expectNear(v->convertPoint({ 0, 0 }, parent.get()), { 170, 70 });
    expectNear(v->convertPoint({ 50, 20 }, parent.get()), { 150, 120 });
}

TEST_F(ViewGeometry, TransformAboutAMovedAnchorPoint)
{
    auto parent = View::make(Rect { 0, 0, 500, 500 });
    auto v = View::make(Rect { 100, 100, 100, 40 });
    parent->addSubview(v);
    // The anchor is given in fractions of the size, and the centre is where the anchor sits in the
    // parent. At (0, 0) no half size is subtracted, so the frame starts at the centre itself.
    v->setAnchorPoint({ 0, 0 });
    // The center stays; so the view now hangs from its top-left corner there.
    expectNear(v->frame(), { 150, 120, 100, 40 });
    v->setTransform(AffineTransform::makeScale(2, 2));
    // Scaling keeps the anchor in place, so the view grows only to the right and down.
    expectNear(v->frame(), { 150, 120, 200, 80 });
    expectNear(v->convertPoint({ 0, 0 }, parent.get()), { 150, 120 });
    // Setting the frame places the anchor's corner of the untransformed rectangle.
    v->setTransform({});
    v->setFrame({ 10, 10, 40, 40 });
    // The centre is the origin plus the anchor's share of the size, here none. With the anchor in
    // the middle it would be (30, 30).
    EXPECT_EQ(v->center(), (Point { 10, 10 }));
}

TEST_F(ViewGeometry, ATHenBAppliesAFirst)
{
    auto parent = View::make(Rect { 0, 0, 400, 400 });
    auto v = View::make(Rect { 100, 100, 100, 100 }); // centre (150, 150)
    parent->addSubview(v);
    const auto T = AffineTransform::makeTranslation(0, -50);
    const auto R = AffineTransform::makeRotation(-std::numbers::pi / 2);
    // T then R: move up 50 about the centre, then turn a quarter left: the
    // centre's offset (0, -50) turns to (-50, 0).
    v->setTransform(T.concat(R));
    expectNear(v->convertPoint({ 50, 50 }, parent.get()), { 100, 150 });
    // R then T: turn, then move up.
    v->setTransform(R.concat(T));
    // The turn leaves the centre where it is, so only the move shows: 50 up from (150, 150).
    expectNear(v->convertPoint({ 50, 50 }, parent.get()), { 150, 100 });
    // The top-left corner (offset (-50, -50)) under T then R.
    v->setTransform(T.concat(R));
    // The offset (-50, -50) moves up to (-50, -100), and a quarter turn to the left takes (x, y)
    // to (y, -x), here (-100, 50). The corner ends at (50, 200).
    expectNear(v->convertPoint({ 0, 0 }, parent.get()), { 150 - 50 - 50, 150 + 50 });
}

TEST_F(ViewGeometry, ConvertsBetweenCousinsAndTheWindow)
{
    auto root = View::make(Rect { 0, 0, 1024, 768 });
    auto a = View::make(Rect { 100, 0, 200, 200 });
    auto b = View::make(Rect { 0, 300, 200, 200 });
    auto inner = View::make(Rect { 10, 10, 50, 50 });
    root->addSubview(a);
    root->addSubview(b);
    b->addSubview(inner);
    // Scaling b doubles the distances from its middle: inner's origin is 90 short of it on both
    // axes, so it lands 180 before (100, 400), at (-80, 220).
    b->setTransform(AffineTransform::makeScale(2, 2));
    // Neither view contains the other, so the conversion has to climb to the common root and down
    // again, undoing b's scale on the way back.
    const Point p = inner->convertPoint({ 0, 0 }, a.get());
    expectNear(a->convertPoint(p, inner.get()), { 0, 0 });
    // Null stands for window coordinates. This tree is in no window, and the round trip has to
    // hold all the same.
    expectNear(inner->convertPointFrom(inner->convertPoint({ 3, 4 }, nullptr), nullptr), { 3, 4 });
    // b is scaled about its centre (100, 400): inner's origin (10, 10) -> (-80, 220) in root.
    expectNear(inner->convertPoint({ 0, 0 }, root.get()), { -80, 220 });
}

TEST_F(Hierarchy, SubviewOrderOperations)
{
    auto root = View::make(Rect { 0, 0, 100, 100 });
    auto a = View::make(), b = View::make(), c = View::make(), d = View::make();
    a->tag = 1, b->tag = 2, c->tag = 3, d->tag = 4;
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    // Lists the tags from back to front: the last subview lies on top.
    const auto tags = [&] {
        std::vector<int> t;
        for (auto& v : root->subviews())
            t.push_back(v->tag);
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int> { 1, 2, 3 }));
    root->bringSubviewToFront(a);
    EXPECT_EQ(tags(), (std::vector<int> { 2, 3, 1 }));
    root->sendSubviewToBack(c);
    EXPECT_EQ(tags(), (std::vector<int> { 3, 2, 1 }));
    root->insertSubviewBelow(d, b);
    // The new view goes directly behind b, which is one place before it in the list.
    EXPECT_EQ(tags(), (std::vector<int> { 3, 4, 2, 1 }));
    root->insertSubviewAbove(d, a);
    // d is already a subview, so inserting it again moves it and does not add a second entry.
    EXPECT_EQ(tags(), (std::vector<int> { 3, 2, 1, 4 }));
    root->insertSubview(d, 0);
    // Index 0 is the back.
    EXPECT_EQ(tags(), (std::vector<int> { 4, 3, 2, 1 }));
    b->removeFromSuperview();
    EXPECT_EQ(tags(), (std::vector<int> { 4, 3, 1 }));
    // The test's own pointer keeps b alive after its removal, so its cleared parent link can be
    // checked.
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(root->viewWithTag(3), c);
    // Moving a view to another parent takes it out of the first.
    auto other = View::make();
    other->addSubview(a);
    EXPECT_EQ(tags(), (std::vector<int> { 4, 3 }));
    EXPECT_EQ(a->superview(), other.get());
}

TEST_F(Hierarchy, RefusesCyclesAndOutlivesItsParent)
{
    auto a = View::make(), b = View::make();
    a->addSubview(b);
    // The call is ignored without an error: a stays without a parent, and b stays in a. Accepting
    // it would make every walk up or down the tree endless.
    b->addSubview(a); // would make a cycle
    EXPECT_EQ(a->superview(), nullptr);
    a->addSubview(a);
    EXPECT_TRUE(a->subviews().size() == 1);
    // The last owner of a, so a is destroyed here, while b lives on through the test's pointer.
    a.reset();
    EXPECT_EQ(b->superview(), nullptr); // the parent is gone; no dangling link
}

TEST_F(Hierarchy, LayoutHookRunsOnceWhenNeeded)
{
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto v = std::make_shared<Counting>();
    // A new view starts out needing layout, so the first call runs the hook without any change.
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    // A new size marks the layout as stale, but the hook waits for the next layoutIfNeeded.
    v->setBounds({ 0, 0, 30, 30 });
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    v->setNeedsLayout();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 3);
}

TEST_F(Hierarchy, ViewControllerLoadsItsViewOnce)
{
    struct Controller : ViewController {
        int loads = 0;
        int layouts = 0;
        void viewDidLoad() override { ++loads; }
        void viewWillLayoutSubviews() override { ++layouts; }
    };
    auto c = std::make_shared<Controller>();
    EXPECT_FALSE(c->isViewLoaded());
    auto view = c->view();
    // The first call of view() created the view and ran viewDidLoad; this one returns the existing
    // view, so the count stays at one.
    c->view();
    EXPECT_EQ(c->loads, 1);
    EXPECT_EQ(view->viewController(), c.get());
    // The hook belongs to the controller but is driven by its view's layout, through the link
    // checked above.
    view->layoutIfNeeded();
    EXPECT_EQ(c->layouts, 1);
}

// --- hit testing -------------------------------------------------------------

TEST_F(HitTesting, SkipsHiddenFaintAndNonInteractiveViews)
{
    struct Case {
        const char* what;
        std::function<void(View&)> change;
        bool hitsChild;
    };
    const Case cases[] = {
        { "plain", [](View&) {}, true },
        { "hidden", [](View& v) { v.setHidden(true); }, false },
        { "alpha below 0.01", [](View& v) { v.setAlpha(0.009); }, false },
        { "alpha exactly 0.01", [](View& v) { v.setAlpha(0.01); }, true },
        { "no user interaction", [](View& v) { v.userInteractionEnabled = false; }, false },
        { "clear background still hits", [](View& v) { v.setBackgroundColor(Color::clear()); }, true },
    };
    // A fresh tree for each case, as the changes stay on the view. When the child is skipped the
    // root itself is hit, not nothing, because the point lies inside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = View::make(Rect { 0, 0, 200, 200 });
        auto child = View::make(Rect { 50, 50, 100, 100 });
        root->addSubview(child);
        c.change(*child);
        EXPECT_EQ(root->hitTest({ 100, 100 }), c.hitsChild ? child : root);
    }
}

TEST_F(HitTesting, FrontmostWinsAndParentsClipTheSearch)
{
    auto root = View::make(Rect { 0, 0, 200, 200 });
    auto back = View::make(Rect { 0, 0, 100, 100 });
    auto front = View::make(Rect { 50, 50, 100, 100 });
    root->addSubview(back);
    root->addSubview(front);
    // Both views cover (75, 75), since they overlap from 50 to 100, so the order decides. Only
    // back covers (25, 25).
    EXPECT_EQ(root->hitTest({ 75, 75 }), front);
    EXPECT_EQ(root->hitTest({ 25, 25 }), back);
    root->bringSubviewToFront(back);
    EXPECT_EQ(root->hitTest({ 75, 75 }), back);
    // A child sticking out of its parent cannot be hit out there.
    auto small = View::make(Rect { 0, 0, 20, 20 });
    auto outside = View::make(Rect { 30, 0, 20, 20 });
    small->addSubview(outside);
    root->addSubview(small);
    small->setCenter({ 190, 190 }); // small covers (180..200)
    EXPECT_EQ(root->hitTest({ 185, 185 }), small);
    EXPECT_EQ(root->hitTest({ 199, 199 }), small);
    // A hidden parent hides its whole subtree.
    front->addSubview(View::make(Rect { 0, 0, 100, 100 }));
    front->setHidden(true);
    root->sendSubviewToBack(back);
    // The point lies in front and in the child just added, but outside back and small. With front
    // hidden, only the root is left.
    EXPECT_EQ(root->hitTest({ 120, 120 }), root);
}

TEST_F(HitTesting, HonoursTransformsAndAnEnlargedPointInside)
{
    struct BigButton : Button {
        using Button::Button;
        // Grows the touch area by 30 points on every side.
        bool pointInside(Point p, const Event*) const override { return bounds().insetBy(-30, -30).contains(p); }
    };
    auto root = View::make(Rect { 0, 0, 400, 400 });
    // The button covers 100 to 140 and accepts 70 to 170. So x = 72 hits although it is outside
    // the frame, and x = 68 does not.
    auto button = std::make_shared<BigButton>(Rect { 100, 100, 40, 40 });
    root->addSubview(button);
    EXPECT_EQ(root->hitTest({ 90, 90 }), button);
    EXPECT_EQ(root->hitTest({ 72, 120 }), button);
    EXPECT_EQ(root->hitTest({ 68, 120 }), root);

    auto turned = View::make(Rect { 200, 200, 100, 20 }); // centre (250, 210)
    // The bar is 100 by 20. Turned about (250, 210), it covers x from 240 to 260 and y from 160 to
    // 260.
    turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    root->addSubview(turned);
    EXPECT_EQ(root->hitTest({ 250, 250 }), turned); // below the centre, inside the turned bar
    EXPECT_EQ(root->hitTest({ 290, 210 }), root);   // where the bar was before turning
}

TEST_F(HitTesting, TextViewsWithoutInteractionPassTouchesThrough)
{
    auto root = View::make(Rect { 0, 0, 200, 200 });
    auto button = std::make_shared<Button>(Rect { 0, 0, 200, 200 });
    auto text = std::make_shared<TextView>(Rect { 0, 0, 200, 200 });
    root->addSubview(button);
    root->addSubview(text);
    EXPECT_EQ(root->hitTest({ 100, 100 }), text);
    // Switched off, the text view still covers the button but is skipped, and the search goes on
    // to the view behind it.
    text->userInteractionEnabled = false;
    EXPECT_EQ(root->hitTest({ 100, 100 }), button);
    // Labels take no touches at all by default.
    auto label = std::make_shared<Label>(Rect { 0, 0, 200, 200 });
    root->addSubview(label);
    EXPECT_EQ(root->hitTest({ 100, 100 }), button);
}

TEST_F(Hierarchy, ChangesThatShowAskForANewFrame)
{
    auto view = View::make(Rect { 0, 0, 10, 10 });
    auto button = std::make_shared<Button>();
    auto label = std::make_shared<Label>();
    // The button and the label belong to no tree, so their changes have to raise the flag without
    // a parent to pass them on.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "alpha", [&] { view->setAlpha(0.5); } },
        { "hidden", [&] { view->setHidden(true); } },
        { "center", [&] { view->setCenter({ 3, 3 }); } },
        { "transform", [&] { view->setTransform(AffineTransform::makeScale(2, 2)); } },
        { "background", [&] { view->setBackgroundColor(Color::white()); } },
        { "border", [&] { view->setBorderWidth(2); } },
        { "corner", [&] { view->setCornerRadius(2); } },
        { "display", [&] { view->setNeedsDisplay(); } },
        { "subview", [&] { view->addSubview(View::make()); } },
        { "title", [&] { button->setTitle("x", ControlState::Normal); } },
        { "tint", [&] { button->setTintColor(Color::black()); } },
        { "highlight", [&] { button->setHighlighted(true); } },
        { "text", [&] { label->setText("y"); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The flag stays set once raised. Without clearing it first, one working change would let
        // all later ones pass.
        View::clearTreeChanged();
        change();
        EXPECT_TRUE(View::treeChanged());
    }
}
