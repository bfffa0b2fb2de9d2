// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the window's controls, each with its name, place and caption, and
// looking them up by number from the tables in form1.h.
#include "form1.h"

#include "form1_layout.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Creates one control with its name, place and caption.
template <typename Control>
Control* Make(QWidget* parent, const char* name, const QRect& place, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    }
    return control;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& place, bool scrolls) {
    auto* memo = Make<QPlainTextEdit>(parent, name, place);
    memo->setTabChangesFocus(true);
    memo->setFrameShape(QFrame::Box);
    // The history wraps its long sentences, so that reading one needs no sideways
    // scrolling that would hide the start of every other line.
    memo->setLineWrapMode(scrolls ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const auto policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    memo->setVerticalScrollBarPolicy(policy);
    memo->setHorizontalScrollBarPolicy(policy);
    memo->document()->setDocumentMargin(1);
    return memo;
}

// Their letters and digits need no text shaping; skipping it makes laying them
// out at each redraw a third cheaper, and changes only kerning.
QPlainTextEdit* MakeCacheMemo(QWidget* parent, const char* name, const QRect& place) {
    auto* memo = MakeMemo(parent, name, place, false);
    QFont font = memo->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    memo->setFont(font);
    return memo;
}

// Radio buttons of one parent form one exclusive group; the group also keeps
// Qt's own exclusivity from reaching the buttons of other parents.
template <std::size_t Count>
QButtonGroup* MakeGroup(QWidget* owner, const char* name,
                        const std::array<QRadioButton*, Count>& buttons) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    group->setExclusive(true);
    for (QRadioButton* button : buttons) {
        group->addButton(button);
    }
    return group;
}

// One control of each row of a table, in row order.
template <typename Control, typename Row, std::size_t Count>
std::array<Control*, Count> Column(const TForm1& form, const Row (&rows)[Count],
                                   MemberOf<Row, NamedMember<Control>> column) {
    std::array<Control*, Count> controls{};
    for (std::size_t i = 0; i < Count; ++i) {
        controls[i] = form.*((rows[i].*column).Member);
    }
    return controls;
}

} // namespace

static_assert(std::size(ProcessorPlaces) == ProcessorCount);

// Controls are made in this order, which is also their order among the window's children.
void TForm1::BuildControls() {
    for (std::uint8_t n = 1; n <= ProcessorCount; ++n) {
        const NamedMember<QRadioButton>& button = ProcessorControls[n - 1].Button;
        this->*button.Member = Make<QRadioButton>(this, button.Name, ProcessorPlaces[n - 1].Button,
                                                  QStringLiteral("Процессор%1").arg(n));
    }
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const ProcessorControl& row = ProcessorControls[i];
        const QRect place = ProcessorPlaces[i].StateMemo;
        this->*row.StateMemo.Member = MakeCacheMemo(this, row.StateMemo.Name, place);
        this->*row.BlockMemo.Member =
            MakeCacheMemo(this, row.BlockMemo.Name, place.translated(BlockMemoOffset, 0));
    }
    History = MakeMemo(this, "History", HistoryPlace, true);
    for (QPlainTextEdit* memo : StateMemos()) {
        memo->viewport()->installEventFilter(this);
    }

    Button13 =
        Make<QPushButton>(this, "Button13", ClearButtonPlace, QStringLiteral("Очистить кэш"));
    connect(Button13, &QPushButton::clicked, this, &TForm1::Button13Click);

    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const ProcessorControl& row = ProcessorControls[i];
        this->*row.StateLabel.Member =
            Make<QLabel>(this, row.StateLabel.Name, ProcessorPlaces[i].StateLabel,
                         QString::fromUtf8(StateLabelCaption));
        this->*row.BlockLabel.Member =
            Make<QLabel>(this, row.BlockLabel.Name, ProcessorPlaces[i].BlockLabel,
                         QString::fromUtf8(BlockLabelCaption));
    }
    Label1 = Make<QLabel>(this, "Label1", MemoryLabelPlace, QString::fromUtf8(MemoryLabelCaption));

    for (std::uint8_t n = 1; n <= BlockCount; ++n) {
        const BlockControl& row = BlockControls[n - 1];
        QPushButton* button =
            Make<QPushButton>(this, row.Button.Name, BlockButtonPlace(n), QString::number(n));
        this->*row.Button.Member = button;
        connect(button, &QPushButton::clicked, this, row.Click);
    }

    Panel1 = Make<QFrame>(this, "Panel1", PanelPlace);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    rd = Make<QRadioButton>(Panel1, "rd", ReadButtonPlace, QStringLiteral("Чтение из памяти"));
    wr = Make<QRadioButton>(Panel1, "wr", WriteButtonPlace, QStringLiteral("Запись в память"));
    cl = Make<QRadioButton>(Panel1, "cl", EvictButtonPlace, QStringLiteral("Удалить из кэш блок"));

    MakeGroup(this, "ProcessorGroup", ProcessorButtons());
    MakeGroup(this, "OperationGroup", std::array{rd, wr, cl});
    SetTabOrder();
}

std::array<QPushButton*, BlockCount> TForm1::BlockButtons() const {
    return Column(*this, BlockControls, &BlockControl::Button);
}

std::array<QRadioButton*, ProcessorCount> TForm1::ProcessorButtons() const {
    return Column(*this, ProcessorControls, &ProcessorControl::Button);
}

std::array<QPlainTextEdit*, ProcessorCount> TForm1::StateMemos() const {
    return Column(*this, ProcessorControls, &ProcessorControl::StateMemo);
}

std::array<QPlainTextEdit*, ProcessorCount> TForm1::BlockMemos() const {
    return Column(*this, ProcessorControls, &ProcessorControl::BlockMemo);
}
