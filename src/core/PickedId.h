#pragma once

#include <optional>

// A driver or customer as an editor or a filter holds it: no one, a chosen record's id, or, in
// a multiple edit, left as each record has it.
class PickedId
{
public:
    PickedId() = default; // no one
    // The record's id; no one for 0 or less (the tables' ids start at 1).
    static PickedId of(int id)
    {
        PickedId p;
        if (id > 0) {
            p.m_state = State::Chosen;
            p.m_id = id;
        }
        return p;
    }
    static PickedId unchanged()
    {
        PickedId p;
        p.m_state = State::Unchanged;
        return p;
    }

    bool isUnchanged() const { return m_state == State::Unchanged; }
    // The chosen id; none for no one and for unchanged.
    std::optional<int> id() const
    {
        return m_state == State::Chosen ? std::optional<int>(m_id) : std::nullopt;
    }
    // The chosen id, 0 for no one and for unchanged.
    int idOrZero() const { return id().value_or(0); }

    bool operator==(const PickedId&) const = default;

private:
    enum class State { None, Chosen, Unchanged };

    State m_state = State::None;
    int m_id = 0;
};
