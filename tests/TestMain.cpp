#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Services.h"

namespace {

// Every test runs in a services object of its own, made before its fixture and gone after it:
// it starts from a fresh process's app flags, screen, bridge, log, layers, shared assets and
// the toolkit's statics, whatever the tests before it in the same process changed.
class FreshServices final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    services_ = std::make_unique<engine::Services>();
  }
  void OnTestEnd(const testing::TestInfo&) override { services_.reset(); }

 private:
  std::unique_ptr<engine::Services> services_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
  return RUN_ALL_TESTS();
}
