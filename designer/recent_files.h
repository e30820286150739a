#pragma once

#include <QStringList>

namespace crossover::designer {

// The files opened or saved last, newest first, kept in the application's settings.
class RecentFiles {
public:
    static constexpr int kMaximum = 8;

    QStringList Paths() const;
    void Add(const QString& path);
    void Remove(const QString& path);
};

}  // namespace crossover::designer
