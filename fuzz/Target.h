#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// One kind of outside input, fed to the real code that reads it. A crash, a hang or a sanitizer report is a finding.
class Target {
public:
    virtual ~Target() = default;

    /// Sound inputs to start from. They are made from the build, so that no corpus is committed.
    virtual std::vector<std::string> seeds() = 0;
    virtual void feed(std::string_view input) = 0;
};

/// Each file in targets/ defines this. The target lives until the process ends.
std::unique_ptr<Target> makeTarget();

/// A target on one of the tests' fixtures.
template <class Fixture>
class TargetOn : public Target, protected Fixture {
    void TestBody() override {}
};

}  // namespace fuzz
