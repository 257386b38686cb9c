#pragma once
// A process-wide function that tests may replace (a chooser, an opener, a check that
// depends on file modes): the program calls the current one; setting an empty function
// brings the default back. Main thread.
#include <utility>

template <typename Function>
class Replaceable {
public:
    explicit Replaceable(Function fallback) : m_default(fallback), m_current(std::move(fallback)) {}

    // Puts `replacement` in place (the default for an empty one); returns the one before.
    Function Set(Function replacement) {
        Function previous = m_current;
        m_isDefault = !replacement;
        m_current = replacement ? std::move(replacement) : m_default;
        return previous;
    }
    bool IsDefault() const { return m_isDefault; }
    const Function& operator*() const { return m_current; }

private:
    Function m_default;
    Function m_current;
    bool m_isDefault = true;
};
