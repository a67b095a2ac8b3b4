#pragma once
// "Progress" over a row of 20 cells, white until long file work turns them blue one by one. Each
// change is painted at once, since the work keeps the event loop from turning.

#include <QWidget>

#include <array>

class QFrame;

namespace utilities {

class ProgressRow : public QWidget {
public:
    static constexpr int Cells = 20;

    explicit ProgressRow(QWidget* parent = nullptr);

    void clear();
    // Cell 1 to 20 from the left; other numbers do nothing.
    void fill(int cell);
    bool isFilled(int cell) const;
    // Cell INT(done × 20 ÷ total), when that is at least 1.
    void show(qint64 done, qint64 total);

private:
    std::array<QFrame*, Cells> cells_{};
};

}  // namespace utilities
