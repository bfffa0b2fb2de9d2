// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulator's one window: the history, two memos per processor, the
// processor and operation selectors, the twelve memory-block buttons, the
// clear-cache button, and the timer that shows the bus transfers.
#pragma once

#include <QWidget>

#include "cache_table.h"
#include "lesson.h"
#include "step.h"
#include "transfer_queue.h"

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The window's font, Liberation Sans at 8 points, which the windows beside it
// and the pictures of the diagram take too.
QFont WindowFont();

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QPlainTextEdit* KP1;
    QPlainTextEdit* KP2;
    QPlainTextEdit* mesi3;
    QPlainTextEdit* KP3;
    QPlainTextEdit* mesi4;
    QPlainTextEdit* KP4;
    QPlainTextEdit* History;
    QPlainTextEdit* MESI1;
    QPlainTextEdit* mesi2;
    QTimer* Timer1;
    QPushButton* Button13;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button11;
    QPushButton* Button12;
    QLabel* Label1;
    QFrame* Panel1;
    QRadioButton* rd;
    QRadioButton* wr;
    QRadioButton* cl;

    // Button n stands for memory block n; index 0 is Button1.
    std::array<QPushButton*, BlockCount> BlockButtons() const;
    // Processor n's radio button, state letters and block numbers; index 0 is processor 1.
    std::array<QRadioButton*, ProcessorCount> ProcessorButtons() const;
    std::array<QPlainTextEdit*, ProcessorCount> StateMemos() const;
    std::array<QPlainTextEdit*, ProcessorCount> BlockMemos() const;

    // Carries out the lesson's steps at once, as the batch run does: each as
    // a click on an idle window would, its sentences joining the history and
    // StepTaken emitted for it; then the memos are redrawn, once. Expects are
    // skipped. Does nothing while transfers are on show.
    void TakeStepsAtOnce(const Lesson& lesson);
    // Plays the protocol from now on, named wherever the window names it. Only
    // an idle window with empty caches changes: lines of one protocol's states
    // would not be another's. Returns whether it did.
    bool UseProtocol(std::uint8_t protocol);

  public slots:
    void FormCreate();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void MESI1Click();
    void mesi2Click();
    void mesi3Click();
    void mesi4Click();

  signals:
    // A read, write, removal or clearing the model has just carried out (a
    // refused click is none), with what it did; the caches hold what the
    // step leaves.
    void StepTaken(const LessonStep& step, const StepResult& result);
    // The tick that ends a busy period has redrawn the memos: the window is idle.
    void CachesRedrawn();
    // UseProtocol has changed the protocol; the caches are empty.
    void ProtocolChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // form1_controls.cpp, form1_keyboard.cpp, form1_accessibility.cpp
    void BuildControls();
    QList<QWidget*> TabOrder() const;
    void SetTabOrder();
    void SetAccessibleNames();
    static void InstallAccessibleInterfaces();
    // form1_protocol.cpp: the title, the state columns' labels, what a
    // screen reader says of them, and the tips, for the protocol in use.
    void ShowProtocol();
    // form1.cpp
    void BlockButtonClick(std::uint8_t block);
    void RestoreBlockCaptions();
    void RedrawCaches();
    void ShowTransfer(const Transfer& shown);
    // form1_frame.cpp
    void FitOuterSize();

    bool outerSizeFitted = false;
};

// The one window, set before its controls are built.
extern TForm1* Form1;

// The controls of one group, one row each, in the order of their numbers: the
// window is built, looked up, named and navigated from these rows.
// A member of Owner of type Type. (Named, so that every clang-format release
// spaces it alike.)
template <typename Owner, typename Type> using MemberOf = Type Owner::*;

template <typename Control> struct NamedMember {
    const char* Name; // the control's objectName, the member's own name
    MemberOf<TForm1, Control*> Member;
};

// Memory block n, row n - 1.
struct BlockControl {
    NamedMember<QPushButton> Button;
    void (TForm1::*Click)();
};

inline constexpr BlockControl BlockControls[] = {
    {{"Button1", &TForm1::Button1}, &TForm1::Button1Click},
    {{"Button2", &TForm1::Button2}, &TForm1::Button2Click},
    {{"Button3", &TForm1::Button3}, &TForm1::Button3Click},
    {{"Button4", &TForm1::Button4}, &TForm1::Button4Click},
    {{"Button5", &TForm1::Button5}, &TForm1::Button5Click},
    {{"Button6", &TForm1::Button6}, &TForm1::Button6Click},
    {{"Button7", &TForm1::Button7}, &TForm1::Button7Click},
    {{"Button8", &TForm1::Button8}, &TForm1::Button8Click},
    {{"Button9", &TForm1::Button9}, &TForm1::Button9Click},
    {{"Button10", &TForm1::Button10}, &TForm1::Button10Click},
    {{"Button11", &TForm1::Button11}, &TForm1::Button11Click},
    {{"Button12", &TForm1::Button12}, &TForm1::Button12Click},
};
static_assert(std::size(BlockControls) == BlockCount);

// Processor n, row n - 1: its radio button, its two memos with the labels
// above them, and what a click on its state memo calls.
struct ProcessorControl {
    NamedMember<QRadioButton> Button;
    NamedMember<QPlainTextEdit> StateMemo;
    NamedMember<QPlainTextEdit> BlockMemo;
    NamedMember<QLabel> StateLabel;
    NamedMember<QLabel> BlockLabel;
    void (TForm1::*MemoClick)();
};

inline constexpr ProcessorControl ProcessorControls[] = {
    {.Button = {"RadioButton1", &TForm1::RadioButton1},
     .StateMemo = {"MESI1", &TForm1::MESI1},
     .BlockMemo = {"KP1", &TForm1::KP1},
     .StateLabel = {"Label3", &TForm1::Label3},
     .BlockLabel = {"Label2", &TForm1::Label2},
     .MemoClick = &TForm1::MESI1Click},
    {.Button = {"RadioButton2", &TForm1::RadioButton2},
     .StateMemo = {"mesi2", &TForm1::mesi2},
     .BlockMemo = {"KP2", &TForm1::KP2},
     .StateLabel = {"Label5", &TForm1::Label5},
     .BlockLabel = {"Label4", &TForm1::Label4},
     .MemoClick = &TForm1::mesi2Click},
    {.Button = {"RadioButton3", &TForm1::RadioButton3},
     .StateMemo = {"mesi3", &TForm1::mesi3},
     .BlockMemo = {"KP3", &TForm1::KP3},
     .StateLabel = {"Label7", &TForm1::Label7},
     .BlockLabel = {"Label6", &TForm1::Label6},
     .MemoClick = &TForm1::mesi3Click},
    {.Button = {"RadioButton4", &TForm1::RadioButton4},
     .StateMemo = {"mesi4", &TForm1::mesi4},
     .BlockMemo = {"KP4", &TForm1::KP4},
     .StateLabel = {"Label9", &TForm1::Label9},
     .BlockLabel = {"Label8", &TForm1::Label8},
     .MemoClick = &TForm1::mesi4Click},
};
static_assert(std::size(ProcessorControls) == ProcessorCount);
