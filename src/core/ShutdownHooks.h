#pragma once
// Work done when the main window closes (before its placement is written)
// and when it is destroyed. Each subsystem adds its own step as it starts.
#include <functional>
#include <vector>

namespace envelopia {

class ShutdownHooks {
public:
    using Hook = std::function<void()>;
    void addOnClose(Hook hook) { m_onClose.push_back(std::move(hook)); }
    void addOnDestroy(Hook hook) { m_onDestroy.push_back(std::move(hook)); }

    // Each runs its hooks once, in the order they were added.
    void runClose() { runOnce(m_onClose); }
    void runDestroy() { runOnce(m_onDestroy); }

private:
    static void runOnce(std::vector<Hook> &hooks)
    {
        std::vector<Hook> pending;
        pending.swap(hooks);
        for (Hook &hook : pending)
            hook();
    }

    std::vector<Hook> m_onClose;
    std::vector<Hook> m_onDestroy;
};

} // namespace envelopia
