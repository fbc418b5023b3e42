// The level's on-screen "Start" and "Restart" buttons press the dev keys through the same
// input path as the keyboard; the keys themselves still work.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "puzzle/InGamePresenter.h"
#include "session/HeadlessSession.h"

using Brisk::SortPuzzle::InGamePresenter;

namespace {

class OnScreenKeys : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<HeadlessSession>(store_, 5);
        session_->Load("Ingame");
        session_->Step();
    }
    eng::World& World() { return session_->World(); }
    InGamePresenter& Presenter() { return *World().FindFirstObjectOfType<InGamePresenter>(); }
    eng::Button* ButtonNamed(const char* name) {
        return World().Service<eng::UiService>().FindButton(name);
    }
    void Click(const char* name) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Button;
        e.button = name;
        session_->Inject(e);
        session_->Step();
    }
    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    std::unique_ptr<HeadlessSession> session_;
};

TEST_F(OnScreenKeys, StartStartsTheLevelOnceAndHides) {
    ASSERT_NE(ButtonNamed("Start"), nullptr);
    EXPECT_FALSE(Presenter().IsInitializedView());
    Click("Start");  // pressed in this frame, released (a click) in the next ...
    session_->Step();
    EXPECT_FALSE(Presenter().IsInitializedView());
    session_->Step();  // ... and the key is down in the one after
    EXPECT_TRUE(Presenter().IsInitializedView());
    EXPECT_EQ(ButtonNamed("Start"), nullptr) << "the button hides once the level started";
    session_->Run(3);
    EXPECT_TRUE(World().Device().keysHeld.empty()) << "the pressed key is let go again";
}

TEST_F(OnScreenKeys, TheSKeyAlsoHidesStartAndRestartReloadsTheLevel) {
    session_->Driver().PressKey(eng::Key::S);
    session_->Run(2);
    EXPECT_TRUE(Presenter().IsInitializedView());
    EXPECT_EQ(ButtonNamed("Start"), nullptr);

    InGamePresenter* before = &Presenter();
    Click("Restart");
    session_->Run(4);  // click, key down and reload asked for, new scene in place
    EXPECT_NE(&Presenter(), before);
    EXPECT_FALSE(Presenter().IsInitializedView());
    EXPECT_NE(ButtonNamed("Start"), nullptr) << "a fresh level shows Start again";
    EXPECT_NE(ButtonNamed("Restart"), nullptr);
}

}  // namespace
