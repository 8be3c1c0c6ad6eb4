#pragma once
// The owners of the files several windows share (the return-address list,
// the envelope and label records, the note and prefix lists): one owner of
// each kind for the whole run, made when a window first asks for it. Windows
// read and change a shared file only through its owner and listen to its
// change signal, so no window ever saves a stale copy over another's change.
// The owners' types live in the folders above this one; this registry only
// keeps them alive.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace envelopia {

class SharedFiles {
public:
    SharedFiles() = default;
    SharedFiles(const SharedFiles &) = delete;
    SharedFiles &operator=(const SharedFiles &) = delete;
    // Owners go in the reverse order of their making: a later owner may
    // refer to an earlier one.
    ~SharedFiles()
    {
        while (!m_order.empty()) {
            m_owners.erase(m_order.back());
            m_order.pop_back();
        }
    }

    // The owner of kind T, made by `make` the first time it is asked for.
    template <class T>
    T &owner(const std::function<std::unique_ptr<T>()> &make)
    {
        const std::type_index key(typeid(T));
        auto found = m_owners.find(key);
        if (found == m_owners.end()) {
            std::unique_ptr<T> made = make();
            std::shared_ptr<void> kept(made.release(), [](void *p) { delete static_cast<T *>(p); });
            found = m_owners.emplace(key, std::move(kept)).first;
            m_order.push_back(key);
        }
        return *static_cast<T *>(found->second.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> m_owners;
    std::vector<std::type_index> m_order;
};

} // namespace envelopia
