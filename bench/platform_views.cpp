// How long the view layer takes to draw a full screen of controls, and to
// find the view under a touch; and the costly widgets drawn every frame while
// they show: the blur view (the tool menu's backdrop), a web page, 3-D layer
// animations, a scrolling list.
#include "platform/BasicAnimation.h"
#include "platform/Button.h"
#include "platform/GaussianBlur.h"
#include "platform/ScrollView.h"
#include "platform/VisualEffectView.h"
#include "platform/WebView.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

using namespace rodozidi;

namespace {

// Qt allows one application object per process, so the first benchmark to run creates it and later
// calls return at once. It is deliberately not deleted and lives until the process ends.
void ensureApp()
{
    if (QGuiApplication::instance())
        return;
    // Must come before the constructor, which picks the platform plugin. The last argument 0 keeps
    // a value already in the environment, so another platform can still be chosen from outside.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static, because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    new QGuiApplication(argc, argv);
}

// A 1024 x 768 screen: a grid of 12 x 10 panels, each with a button, a label and a slider.
std::shared_ptr<View> screen()
{
    auto root = View::make(Rect { 0, 0, 1024, 768 });
    root->setBackgroundColor(Color::grey(0.1f));
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 12; ++col) {
            // A pitch of 85 by 76 leaves gaps of 5 and 6 between panels. The last column ends at
            // 11 * 85 + 80 = 1015 and the last row at 9 * 76 + 70 = 754, so no panel is cut off by
            // the screen's edge.
            auto panel = View::make(Rect { col * 85.0, row * 76.0, 80, 70 });
            panel->setCornerRadius(6);
            panel->setBorderWidth(1);
            panel->setBorderColor(Color::grey(0.5f));
            auto button = std::make_shared<Button>(Rect { 5, 5, 70, 24 });
            button->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
            button->setTitle("Tap", ControlState::Normal);
            button->setCornerRadius(8);
            // Clipping makes the background image follow the rounded corners; renderTitledButtons
            // measures what that costs.
            button->setClipsToBounds(true);
            panel->addSubview(button);
            auto label = std::make_shared<Label>(Rect { 5, 30, 70, 14 });
            label->setText("Label");
            label->setFont(Font::systemFont(12));
            label->setTextColor(Color::white());
            panel->addSubview(label);
            auto slider = std::make_shared<Slider>(Rect { 5, 46, 70, 20 });
            slider->setValue(0.3f);
            panel->addSubview(slider);
            root->addSubview(panel);
        }
    }
    return root;
}

void renderScreen(benchmark::State& state)
{
    ensureApp();
    // The view tree is built once, outside the loop, so only drawing is timed. Scale 2 has four
    // times the pixels of scale 1 for the same views, which helps to tell cost per pixel from cost
    // per view.
    auto root = screen();
    const double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        QImage image = renderToImage(*root, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void renderFadingScreen(benchmark::State& state)
{
    ensureApp();
    auto root = screen();
    // Everything else equals renderScreen at scale 1, so the difference between the two is the
    // price of the translucent panels.
    for (auto& panel : root->subviews())
        panel->setAlpha(0.5); // every panel drawn through its own layer
    for (auto _ : state) {
        QImage image = renderToImage(*root, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderFadingScreen)->Unit(benchmark::kMillisecond);

void hitTest(benchmark::State& state)
{
    ensureApp();
    auto root = screen();
    double x = 0;
    for (auto _ : state) {
        // The touch sweeps the width in steps of 7.3 and returns to 0 after passing 1000, so it
        // stays on the screen. At y = 400 it crosses row 5, which starts at 380: 20 down in a
        // panel is inside the button (5 to 29), while some steps land in the gaps between panels.
        x = x > 1000 ? 0 : x + 7.3;
        benchmark::DoNotOptimize(root->hitTest({ x, 400 }));
    }
}
BENCHMARK(hitTest);

} // namespace

namespace {
// The floor for the other screen benchmarks: allocating the picture and filling one background,
// with no subviews.
void renderEmptyScreen(benchmark::State& state)
{
    ensureApp();
    auto root = View::make(Rect { 0, 0, 1024, 768 });
    root->setBackgroundColor(Color::grey(0.1f));
    for (auto _ : state) {
        QImage image = renderToImage(*root, static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderEmptyScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Draws 120 views of a single kind, to show which control dominates renderScreen. The callable
// gets a frame and returns a shared pointer to a view; it runs only during setup, so construction
// is not timed.
template<class Make>
void renderMany(benchmark::State& state, Make make)
{
    ensureApp();
    auto root = View::make(Rect { 0, 0, 1024, 768 });
    // The same grid as screen(): i = 25 gives column 1 and row 2, so the view sits at (85, 152).
    for (int i = 0; i < 120; ++i)
        root->addSubview(make(Rect { (i % 12) * 85.0, (i / 12) * 76.0, 80, 70 }));
    for (auto _ : state) {
        QImage image = renderToImage(*root, static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The rounded, bordered panel of screen() without its three controls.
void renderPanels(benchmark::State& state)
{
    renderMany(state, [](Rect r) {
        auto v = View::make(r);
        v->setCornerRadius(6);
        v->setBorderWidth(1);
        v->setBorderColor(Color::grey(0.5f));
        return v;
    });
}
BENCHMARK(renderPanels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void renderLabels(benchmark::State& state)
{
    renderMany(state, [](Rect r) {
        auto v = std::make_shared<Label>(r);
        v->setText("Label");
        return v;
    });
}
BENCHMARK(renderLabels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void renderSliders(benchmark::State& state)
{
    renderMany(state, [](Rect r) { return std::make_shared<Slider>(r); });
}
BENCHMARK(renderSliders)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Background image and clipping but no title; the clipped runs of renderTitledButtons add just the
// text.
void renderButtons(benchmark::State& state)
{
    renderMany(state, [](Rect r) {
        auto b = std::make_shared<Button>(r);
        b->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
        b->setCornerRadius(8);
        b->setClipsToBounds(true);
        return b;
    });
}
BENCHMARK(renderButtons)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace

namespace {
void renderTitledButtons(benchmark::State& state)
{
    // The second argument switches clipping alone, so two runs at the same scale differ by the
    // cost of the rounded clip.
    const bool clip = state.range(1) != 0;
    renderMany(state, [clip](Rect r) {
        auto b = std::make_shared<Button>(r);
        b->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
        b->setTitle("Tap", ControlState::Normal);
        b->setCornerRadius(8);
        b->setClipsToBounds(clip);
        return b;
    });
}
BENCHMARK(renderTitledButtons)->Args({ 1, 0 })->Args({ 1, 1 })->Args({ 2, 0 })->Args({ 2, 1 })->Unit(benchmark::kMillisecond);
} // namespace

namespace {
// The tool menu: a 600 x 500 blurred panel over the full screen of controls.
void renderBlurPanel(benchmark::State& state)
{
    ensureApp();
    auto root = screen();
    auto blur = std::make_shared<VisualEffectView>(BlurEffectStyle::Dark, Rect { 200, 130, 600, 500 });
    blur->setCornerRadius(20);
    blur->setClipsToBounds(true);
    // Added last, so it lies above the panels and has them as its backdrop. It spans 200 to 800 by
    // 130 to 630, wholly inside the screen.
    root->addSubview(blur);
    for (auto _ : state) {
        QImage image = renderToImage(*root, static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderBlurPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The portrait blocker's blur of a whole screen snapshot, radius 10.
void blurSnapshot(benchmark::State& state)
{
    ensureApp();
    auto root = screen();
    // The snapshot is taken once and stays const, so each iteration blurs the same sharp picture
    // instead of one blurred already, and the time holds no view drawing.
    const QImage shot = renderToImage(*root, 1);
    for (auto _ : state) {
        QImage blurred = gaussianBlur(shot, 10);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(blurSnapshot)->Unit(benchmark::kMillisecond);

// A help page of some length in a 580 x 470 web view, drawn once laid out.
void renderWebPage(benchmark::State& state)
{
    ensureApp();
    std::string html = "<html><body style=\"background-color:#000; color:#eee\"><h1>Tip</h1>";
    // The number makes each paragraph's text different, so no two are identical strings.
    for (int i = 0; i < 40; ++i)
        html += "<p>A paragraph of help text that wraps over a few lines of the page, number " + std::to_string(i) + ".</p>";
    html += "</body></html>";
    auto web = std::make_shared<WebView>(Rect { 0, 0, 580, 470 });
    // Loaded before the loop, so building and handing over the page are not part of the timed
    // section. The web view itself is the root that gets drawn.
    web->loadHTMLString(html);
    for (auto _ : state) {
        QImage image = renderToImage(*web, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderWebPage)->Unit(benchmark::kMillisecond);

// The tile composer: 36 cells half-way through 3-D turns.
void renderTurningTiles(benchmark::State& state)
{
    ensureApp();
    auto root = View::make(Rect { 0, 0, 450, 450 });
    for (int i = 0; i < 36; ++i) {
        // Six cells of 75 fill the 450 wide root exactly, without gaps.
        auto cell = View::make(Rect { (i % 6) * 75.0, (i / 6) * 75.0, 75, 75 });
        cell->setBackgroundColor(Color::grey(0.5f));
        BasicAnimation turn("transform");
        turn.fromValue = Transform3D::identity();
        // The axis (1, 1, 0) lies in the plane of the screen along a diagonal, so the cell turns
        // out of the plane and needs a real 3-D transform, not a flat rotation.
        turn.toValue = Transform3D::makeRotation(3.14159, 1, 1, 0);
        // With so long a duration the progress hardly changes between iterations, so each one
        // draws practically the same picture and the timings stay comparable.
        turn.duration = 1e9; // frozen near its start
        cell->addAnimation(turn, "transform");
        root->addSubview(cell);
    }
    for (auto _ : state) {
        QImage image = renderToImage(*root, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderTurningTiles)->Unit(benchmark::kMillisecond);
} // namespace
