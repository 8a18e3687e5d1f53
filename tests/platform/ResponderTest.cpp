// Actions without a target travel up the responder chain (views, their
// controllers, superviews) to the first that answers; keys go from the first
// responder up the same chain.
#include "support/PlatformTestSupport.h"

#include "platform/Button.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rodozidi;

namespace {

class Responders : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        window = std::make_unique<Window>(Size { 1024, 768 });
        window->resize(1024, 768);
        script = std::make_unique<test::TouchScript>(*window);
    }
    void TearDown() override
    {
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
};

} // namespace

TEST_F(Responders, AnUntargetedActionReachesTheFirstResponderThatAnswersIt)
{
    // The sampler sheet: main controller > root view > wrapper > art view >
    // sampler > backdrop > information panel > close button; the Home button
    // lies in the sampler.
    auto controller = std::make_shared<ViewController>();
    window->setRootViewController(controller);
    std::vector<std::string> heard;
    controller->setActionHandler("hideArt", [&](Control* sender) {
        heard.push_back("controller hideArt from " + std::to_string(sender ? sender->tag : -1));
    });
    auto wrapper = View::make(Rect { 0, 0, 1024, 768 });
    auto art = View::make(Rect { 0, 0, 1024, 768 });
    auto sampler = View::make(Rect { 0, 0, 1024, 768 });
    sampler->setActionHandler("deselectSample", [&](Control*) { heard.push_back("sampler deselectSample"); });
    auto backdrop = View::make(Rect { 600, 100, 400, 500 });
    auto panel = View::make(Rect { 0, 0, 400, 500 });
    auto close = std::make_shared<Button>(Rect { 10, 10, 40, 40 });
    close->addResponderChainAction("deselectSample", ControlEvent::TouchUpInside);
    auto home = std::make_shared<Button>(Rect { 10, 10, 60, 40 });
    home->tag = 7;
    home->addResponderChainAction("hideArt", ControlEvent::TouchUpInside);
    controller->view()->addSubview(wrapper);
    wrapper->addSubview(art);
    art->addSubview(sampler);
    sampler->addSubview(backdrop);
    backdrop->addSubview(panel);
    panel->addSubview(close);
    sampler->addSubview(home);

    script->tap({ 40, 30 });
    script->tap({ 630, 130 });
    EXPECT_EQ(heard, (std::vector<std::string> { "controller hideArt from 7", "sampler deselectSample" }));

    // The nearest answer wins; nobody answering is no fault.
    art->setActionHandler("hideArt", [&](Control*) { heard.push_back("art hideArt"); });
    script->tap({ 40, 30 });
    EXPECT_EQ(heard.back(), "art hideArt");
    EXPECT_FALSE(close->sendAction("nobodyKnowsThis", close.get()));
    // A controller's view passes on to the controller before its superview.
    EXPECT_EQ(controller->view()->nextResponder(), controller.get());
    EXPECT_EQ(wrapper->nextResponder(), controller->view().get());
}

TEST_F(Responders, KeysGoFromTheFirstResponderUpTheChain)
{
    struct Focusable : View {
        using View::View;
        std::vector<int> keys;
        bool canBecomeFirstResponder() const override { return true; }
        bool keyPressed(const KeyPress& key) override
        {
            if (key.key() != Qt::Key_Down)
                return false;
            keys.push_back(key.key());
            return true;
        }
    };
    struct Parent : View {
        using View::View;
        int escapes = 0;
        bool keyPressed(const KeyPress& key) override { return key.key() == Qt::Key_Escape && ++escapes; }
    };
    auto parent = std::make_shared<Parent>(Rect { 0, 0, 500, 500 });
    auto text = std::make_shared<Focusable>(Rect { 10, 10, 100, 100 });
    parent->addSubview(text);
    window->rootView()->addSubview(parent);
    EXPECT_FALSE(parent->becomeFirstResponder()) << "a plain view does not take focus";
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_TRUE(text->isFirstResponder());
    script->key(QKeyCombination(Qt::Key_Down));
    script->key(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(text->keys, std::vector<int> { Qt::Key_Down });
    EXPECT_EQ(parent->escapes, 1);
    // Gone from the tree, it no longer gets keys; gone altogether, nobody is first.
    text->removeFromSuperview();
    script->key(QKeyCombination(Qt::Key_Down));
    EXPECT_EQ(text->keys.size(), 1u);
    text.reset();
    EXPECT_EQ(Responder::firstResponder(), nullptr);
}
