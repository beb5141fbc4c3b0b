#pragma once
#include <cstddef>

namespace engine::testing {

// Counts global operator new calls in the whole process (linking this replaces operator new).
// Use: AllocationScope scope; ...; EXPECT_EQ(scope.count(), 0u);
size_t AllocationCount();

class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }

private:
    size_t start_;
};

} // namespace engine::testing
