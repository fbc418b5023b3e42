#pragma once
// Test fixture base of the suites that draw with the real GLES backend: one private Xvfb and
// one hidden 16 x 16 window (its GL context current) for the whole suite, on Mesa's software
// GL held to ES 3.0 (what WebGL2 has, not Mesa's 3.2). A test is skipped only when Xvfb cannot
// start here; Xvfb running without a GLES 3.0 context fails it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/gles/GlesWindow.h"
#include "tests/support/XvfbServer.h"

namespace testsupport {

class GlesSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        xvfb_ = std::make_unique<XvfbServer>();
        if (!xvfb_->Running()) return;
        eng::gles::GlesWindow::Options o;
        o.width = o.height = 16;
        o.visible = false;
        window_ = eng::gles::GlesWindow::Open(o, openError_);
    }
    static void TearDownTestSuite() {
        window_.reset();  // the context goes before its display
        xvfb_.reset();
    }
    void SetUp() override {
        if (!xvfb_->Running()) GTEST_SKIP() << "Xvfb cannot start here: " << xvfb_->Error();
        ASSERT_NE(window_, nullptr) << "Xvfb runs but no GLES 3.0 context: " << openError_;
    }

    static inline std::unique_ptr<XvfbServer> xvfb_;
    static inline std::unique_ptr<eng::gles::GlesWindow> window_;
    static inline std::string openError_;
};

}  // namespace testsupport
