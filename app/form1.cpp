// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's start, its handlers and its ticks: each handler calls the model,
// each tick asks the model what to draw.
#include "form1.h"

#include "form1_layout.h"
#include "phrase_gathering.h"
#include "transfer_caption_qt.h"
#include "window_behaviours.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"
#include "played_machine.h"
#include "window_port.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Turns clicks into calls on the cache model and timer ticks into what the window shows. A block
// click runs a read, write or removal at once, but no handler redraws the memos: they are rebuilt
// from Caches when CountDownTick asks for a redraw. Until then, ticks may put transfers on the
// block buttons. StepTaken and CachesRedrawn tell listeners about the two moments separately.
TForm1* Form1 = nullptr;

namespace {

QString FromText(std::string_view text) {
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Appends a row as a memo does: on a line of its own, unless the text is empty.
void AppendRow(QString& text, const QString& row) {
    if (!text.isEmpty()) {
        text += QLatin1Char('\n');
    }
    text += row;
}

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // PanelInterface compares a frame's parent with Form1, so the pointer must be set before the
    // operation panel exists.
    Form1 = this;
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setFont(WindowFont());
    move(FormLeft, FormTop);
    resize(FormOuterWidth, FormOuterHeight);
    BuildControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TickIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Timeouts arrive through the event loop, so starting here does not let a tick run ahead of
    // the setup below.
    Timer1->start();

    FormCreate();
    RadioButton1->setFocus(Qt::OtherFocusReason);
    // The memos' names are put together from captions, so the controls must already be built.
    SetAccessibleNames();
    AddTeachingTips(*this);
    ShowProtocol();
    PressButtonsOnEnter(*this);
    HoldEveryControl(*this);
    setWindowIcon(WindowIcon());
    PlaceOnScreen(*this);
}

TForm1::~TForm1() {
    // If another window has been built since, Form1 points to that one and must stay.
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::FormCreate() {
    rd->setChecked(true);
    RadioButton1->setChecked(true);
    ResetCaches();
}

void TForm1::Timer1Timer() {
    Transfer shown{};
    const TickAction action = CountDownTick(shown);
    // Called before the early return, so the announcer also gets the ticks that change nothing on
    // the window.
    AnnounceTick(action, shown);
    if (action == TickAction::None) {
        return;
    }
    // Numbers come back before the next caption is written, so an earlier transfer or refusal does
    // not linger on another button.
    RestoreBlockCaptions();
    if (action == TickAction::Redraw) {
        RedrawCaches();
        emit CachesRedrawn();
    } else {
        ShowTransfer(shown);
    }
}

void TForm1::RestoreBlockCaptions() {
    const auto buttons = BlockButtons();
    for (std::uint8_t i = 0; i < BlockCount; ++i) {
        buttons[i]->setText(QString::number(i + 1));
    }
}

void TForm1::ShowTransfer(const Transfer& shown) {
    const std::uint8_t block = shown.TransferBlock;
    // Block 0 would index before the first button; blocks 1 to 12 map to indexes 0 to 11.
    if (block < 1 || block > BlockCount) {
        return;
    }
    BlockButtons()[block - 1]->setText(TransferCaption(shown));
}

void TForm1::RedrawCaches() {
    // Each memo gets its whole text at once, through its document: appending
    // row by row lays the memo out again for every row (a millisecond for all
    // 48 lines), and the widget's own setPlainText formats the text twice.
    QString letters[ProcessorCount];
    QString numbers[ProcessorCount];
    for (std::uint8_t e = 1; e <= LineCount; ++e) {
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            // Caches counts processors and lines from 1, the text arrays from 0.
            const CacheLine line = Caches[p][e];
            if (line.State != csEmpty) {
                AppendRow(letters[p - 1], FromText(StateLetter(line.State)));
            }
        }
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            const CacheLine line = Caches[p][e];
            if (line.Block != 0) {
                AppendRow(numbers[p - 1], QString::number(line.Block));
            }
        }
    }
    const auto letterMemos = StateMemos();
    const auto numberMemos = BlockMemos();
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        letterMemos[i]->document()->setPlainText(letters[i]);
    }
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        numberMemos[i]->document()->setPlainText(numbers[i]);
    }
}

void TForm1::BlockButtonClick(std::uint8_t block) {
    const std::uint8_t processor = ValidProcessor(SelectedProcessor());
    if (cl->isChecked()) {
        EvictBlock(block);
        emit StepTaken({processor, opEvict, block}, LastPlayedStep());
        return;
    }
    // Read before the access, so that the step reported below names the operation chosen at the
    // click.
    const bool read = ReadSelected();
    const QString caption = FromText(View(AccessBlock(block)));
    BlockButtons()[block - 1]->setText(caption);
    AnnounceCaption(caption);
    // Text here is a refusal, which is announced but is no step. An empty caption means the access
    // went through, and the button stays blank until a tick restores its number.
    if (caption.isEmpty()) {
        emit StepTaken({processor, read ? opRead : opWrite, block}, LastPlayedStep());
    }
}

// BlockControls holds slots without arguments, so each of the twelve supplies its own block
// number.
void TForm1::Button1Click() {
    BlockButtonClick(1);
}
void TForm1::Button2Click() {
    BlockButtonClick(2);
}
void TForm1::Button3Click() {
    BlockButtonClick(3);
}
void TForm1::Button4Click() {
    BlockButtonClick(4);
}
void TForm1::Button5Click() {
    BlockButtonClick(5);
}
void TForm1::Button6Click() {
    BlockButtonClick(6);
}
void TForm1::Button7Click() {
    BlockButtonClick(7);
}
void TForm1::Button8Click() {
    BlockButtonClick(8);
}
void TForm1::Button9Click() {
    BlockButtonClick(9);
}
void TForm1::Button10Click() {
    BlockButtonClick(10);
}
void TForm1::Button11Click() {
    BlockButtonClick(11);
}
void TForm1::Button12Click() {
    BlockButtonClick(12);
}

void TForm1::Button13Click() {
    ClearCache();
    // Clearing concerns no single block, so the step carries 0.
    emit StepTaken({ValidProcessor(SelectedProcessor()), opClear, 0}, LastPlayedStep());
}

void TForm1::MESI1Click() {
    // The processor buttons form an exclusive group, so checking this one unchecks the processor
    // chosen before.
    RadioButton1->setChecked(true);
}
void TForm1::mesi2Click() {
    RadioButton2->setChecked(true);
}
void TForm1::mesi3Click() {
    RadioButton3->setChecked(true);
}
void TForm1::mesi4Click() {
    RadioButton4->setChecked(true);
}
