// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window soak: the real window offscreen, ten thousand random clicks as a
// student makes them, the tick handler called between them. After every drain
// the eight memos show the cache table and the block buttons their numbers;
// the model's rules hold after every click and every tick.
#include "form1.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "self_check.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {

// What processor p's two memos must read: one row per used line.
QString ExpectedMemo(std::uint8_t p, bool letters) {
    QStringList rows;
    for (std::uint8_t e = 1; e <= LineCount && Caches[p][e].Block != 0; ++e) {
        const std::string_view letter = StateLetter(Caches[p][e].State);
        rows << (letters ? QString::fromLatin1(letter.data(), static_cast<qsizetype>(letter.size()))
                         : QString::number(Caches[p][e].Block));
    }
    return rows.join('\n');
}

} // namespace

class WindowSoak : public QObject {
    Q_OBJECT

  private slots:
    void RandomClicksKeepTheMemosTrue();

  private:
    bool Click(TForm1& form, QRandomGenerator& random);
    bool Ticks(TForm1& form, int count);
    bool CheckRules(const char* after);
    bool CheckDrained(TForm1& form);

    QStringList recent_; // the last actions, for the failure message
    QString failure_;
    int drains_ = 0;
};

bool WindowSoak::CheckRules(const char* after) {
    const ModelRule broken = CheckModel();
    if (broken != ModelRule::Holds) {
        failure_ = QStringLiteral("after %1 the rule %2 is broken")
                       .arg(QLatin1String(after),
                            QString::fromLatin1(RuleName(broken).data(),
                                                static_cast<qsizetype>(RuleName(broken).size())));
        return false;
    }
    return true;
}

bool WindowSoak::CheckDrained(TForm1& form) {
    ++drains_;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const QString letters = form.StateMemos()[p - 1]->toPlainText();
        const QString numbers = form.BlockMemos()[p - 1]->toPlainText();
        if (letters != ExpectedMemo(p, true) || numbers != ExpectedMemo(p, false)) {
            failure_ =
                QStringLiteral("processor %1's memos read '%2' / '%3', the cache '%4' / '%5'")
                    .arg(p)
                    .arg(letters, numbers, ExpectedMemo(p, true), ExpectedMemo(p, false));
            return false;
        }
    }
    const auto buttons = form.BlockButtons();
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        if (buttons[b - 1]->text() != QString::number(b)) {
            failure_ = QStringLiteral("after the redraw Button%1 reads '%2'")
                           .arg(b)
                           .arg(buttons[b - 1]->text());
            return false;
        }
    }
    return true;
}

// Ticks `count` times; a negative count ticks until idle.
bool WindowSoak::Ticks(TForm1& form, int count) {
    recent_ << (count < 0 ? QStringLiteral("ticks until idle")
                          : QStringLiteral("%1 ticks").arg(count));
    // A busy period ends within 20 ticks a pending transfer plus two; 15 can be pending.
    constexpr int longest = 2 + ShowTicks * (QueueCapacity + 1);
    for (int tick = 0; count < 0 ? BusyTicks != 0 : tick < count; ++tick) {
        if (tick > longest) {
            failure_ = QStringLiteral("the busy period does not end");
            return false;
        }
        const bool busy = BusyTicks != 0;
        form.Timer1Timer();
        if (!CheckRules("a tick") || (busy && BusyTicks == 0 && !CheckDrained(form))) {
            return false;
        }
    }
    return true;
}

bool WindowSoak::Click(TForm1& form, QRandomGenerator& random) {
    QRadioButton* const processors[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3,
                                        form.RadioButton4};
    QRadioButton* const operations[] = {form.rd, form.wr, form.cl};
    const int roll = random.bounded(100);
    const int p = random.bounded(4);
    if (roll < 10) {
        QTest::mouseClick(processors[p], Qt::LeftButton);
        recent_ << processors[p]->objectName();
    } else if (roll < 18) {
        QTest::mouseClick(form.StateMemos()[p]->viewport(), Qt::LeftButton);
        recent_ << form.StateMemos()[p]->objectName();
    } else if (roll < 18 + 14) {
        QRadioButton* operation = operations[random.bounded(3)];
        QTest::mouseClick(operation, Qt::LeftButton);
        recent_ << operation->objectName();
    } else if (roll < 18 + 14 + 4) {
        QTest::mouseClick(form.Button13, Qt::LeftButton);
        recent_ << QStringLiteral("Button13");
    } else {
        QPushButton* block = form.BlockButtons()[random.bounded(BlockCount)];
        QTest::mouseClick(block, Qt::LeftButton);
        recent_ << block->objectName();
    }
    if (roll < 18 && !processors[p]->isChecked()) {
        failure_ = QStringLiteral("the click did not select processor %1").arg(p + 1);
        return false;
    }
    return CheckRules("a click");
}

void WindowSoak::RandomClicksKeepTheMemosTrue() {
    TForm1 form;
    form.Timer1->stop(); // the test calls the tick handler itself
    form.showNormal();
    // A browser exposes a window only on its next frame, which never comes
    // while the test runs; activation is at once everywhere.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QRandomGenerator random(20261222);
    constexpr int clicks = 10000;
    const int runs[] = {0, 0, 1, 3, ShowTicks, -1, -1};
    for (int n = 0; n < clicks; ++n) {
        if (recent_.size() > 40) {
            recent_.remove(0, recent_.size() - 40);
        }
        const bool passed = Click(form, random) &&
                            Ticks(form, runs[random.bounded(static_cast<int>(std::size(runs)))]);
        if (!passed) {
            QFAIL(qPrintable(QStringLiteral("click %1: %2\n  last actions: %3")
                                 .arg(n + 1)
                                 .arg(failure_, recent_.join(QStringLiteral(", ")))));
        }
    }
    QVERIFY(Ticks(form, -1));
    qInfo("%d clicks, %d drains checked", clicks, drains_);
    QVERIFY2(drains_ > clicks / 10, "too few drains to compare the memos");
}

QTEST_MAIN(WindowSoak)
#include "window_soak_test.moc"
