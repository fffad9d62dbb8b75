/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The one way for what can fail inside the program to say so: a value, or a
// problem with the text a user, a report or a log is told. Only the C
// interface keeps its status words, and only the window's general error
// report takes exceptions.

#include <QString>
#include <optional>
#include <utility>

namespace platform
{

template <typename T> class Result
{
  public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(QString problem)
    {
        Result result;
        result.problem_ = std::move(problem);
        return result;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }
    // Empty when ok().
    const QString& problem() const { return problem_; }

  private:
    Result() = default;

    std::optional<T> value_;
    QString problem_;
};

} // namespace platform
