/*
 * Pins down what the user sees when the window opens without any keys: size, title, buttons,
 * control positions, texts, colours and tab order. Most checks read both the platform wrappers and
 * the Qt widgets beneath them, so a property that is stored but not passed on to Qt is noticed.
 * The numbers and texts mirror Window1Layout and must change together with it. The fixture starts
 * the program anew for each test and hands back its window.
 */
#include "support/ProgramFixture.h"

#include "platform/Control.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

using testsupport::ProgramFixture;

namespace {

class WindowLayoutTest : public ProgramFixture { };

TEST_F(WindowLayoutTest, WindowHasItsFixedSizeTitleAndButtons)
{
    Window1& window = StartProgram();
    QWidget* frame = window.NativeWidget();

    EXPECT_EQ(window.Width(), 806);
    EXPECT_EQ(window.Height(), 340);
    // The content area is measured apart from the frame widget, so anything the frame adds, such
    // as a menu bar, must not eat into the 340 rows.
    EXPECT_EQ(window.ContentWidget()->size(), QSize(806, 340));
    EXPECT_EQ(window.Title(), "Vumo_QRCode");
    EXPECT_EQ(frame->windowTitle(), QString("Vumo_QRCode"));
    EXPECT_TRUE(frame->isVisible());

    // Not resizable: the frame's smallest and largest sizes are its size.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_EQ(frame->size(), frame->minimumSize());

    Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(WindowLayoutTest, EveryControlIsFoundByNameAtItsPlaceWithItsText)
{
    Window1& window = StartProgram();
    struct Expected {
        const char* name;
        const char* className;
        QRect geometry;
        const char* text;
    };
    // A null text marks a control that is not a QLabel; the cast to QLabel further down depends on
    // that. Canvas1 is expected at its design position, which holds only while no code has been
    // drawn.
    const Expected controls[] = {
        { "Canvas1", "QWidget", { 241, 109, 545, 195 }, nullptr },
        { "PopupMenu1", "QComboBox", { 402, 11, 294, 20 }, nullptr },
        { "Label1", "QLabel", { 20, 11, 382, 20 }, "Clef de signature à installer dans votre tablette ou téléphone :" },
        { "Label2", "QLabel", { 20, 43, 754, 54 },
            "Ce QR Code doit être scanné depuis l'application Vumo de votre Smartphone ou tablette qui pourront "
            "ainsi télécharger votre clef de signature électronique, indispensable à l'authentification de vos "
            "équipements." },
        // The opening replaces the design text with the short version.
        { "version", "QLabel", { 20, 316, 262, 20 }, "1.0.0" },
    };
    for (const Expected& expected : controls) {
        SCOPED_TRACE(expected.name);
        platform::Control* control = window.ControlByName(expected.name);
        // ASSERT rather than EXPECT, as the lines below dereference the control.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name(), expected.name);
        auto* widget = window.ContentWidget()->findChild<QWidget*>(expected.name);
        // The search goes by Qt object name, so it succeeds only if the wrapper gave its widget
        // the control's own name and placed it within the content widget.
        ASSERT_EQ(widget, control->NativeWidget());
        EXPECT_TRUE(widget->inherits(expected.className));
        EXPECT_EQ(widget->geometry(), expected.geometry);
        // Qt reports a child as visible only when its ancestors are shown too, so this needs the
        // window itself to be open.
        EXPECT_TRUE(widget->isVisible());
        if (expected.text) {
            EXPECT_EQ(static_cast<QLabel*>(widget)->text().toStdString(), expected.text);
        }
    }
    EXPECT_EQ(&window.Canvas1(), window.ControlByName("Canvas1"));
    EXPECT_EQ(&window.version(), &window.version());
    // Word wrap is how the Multiline property shows in Qt: set for Label2, whose text needs
    // several lines, and not for Label1.
    EXPECT_TRUE(static_cast<QLabel*>(window.Label2().NativeWidget())->wordWrap());
    EXPECT_FALSE(static_cast<QLabel*>(window.Label1().NativeWidget())->wordWrap());
}

TEST_F(WindowLayoutTest, LabelsHaveTheirColours)
{
    Window1& window = StartProgram();
    const std::pair<platform::Label*, QColor> labels[] = {
        { &window.Label1(), QColor(0x00, 0x00, 0x00) },
        { &window.Label2(), QColor(0x39, 0x39, 0x39) },
        { &window.version(), QColor(0x47, 0x47, 0x47) },
    };
    for (const auto& [label, colour] : labels) {
        SCOPED_TRACE(label->Name());
        // WindowText is the palette role a QLabel paints its text with, so this checks the colour
        // in effect and not just the stored property.
        EXPECT_EQ(label->NativeWidget()->palette().color(QPalette::WindowText), colour);
    }
}

TEST_F(WindowLayoutTest, TabOrderFollowsTheTabIndexes)
{
    Window1& window = StartProgram();
    const char* order[] = { "Canvas1", "PopupMenu1", "Label1", "Label2", "version" };
    // There is no index 1. The gap is kept in the numbers, but in the focus chain Canvas1 is
    // followed directly by PopupMenu1.
    const std::int64_t indexes[] = { 0, 2, 3, 4, 5 };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(window.ControlByName(order[i])->TabIndex(), indexes[i]);
        if (i > 0) {
            // The Qt focus chain also holds widgets that do not take the focus, such as labels, so
            // each control must be the immediate successor of the one before. The step from the
            // last control onwards is not checked.
            EXPECT_EQ(window.ControlByName(order[i - 1])->NativeWidget()->nextInFocusChain(),
                window.ControlByName(order[i])->NativeWidget());
        }
    }
}

TEST_F(WindowLayoutTest, WithoutKeysThePopupMenuIsEmptyAndTheCanvasStaysPut)
{
    Window1& window = StartProgram();
    EXPECT_EQ(window.PopupMenu1().RowCount(), 0);
    EXPECT_EQ(window.PopupMenu1().ListIndex(), -1);
    EXPECT_EQ(window.PopupMenu1().Text(), "");
    EXPECT_EQ(window.Canvas1().Left(), 241);
    EXPECT_EQ(window.Canvas1().Top(), 109);
    EXPECT_EQ(window.Canvas1().Backdrop(), nullptr);
}

TEST_F(WindowLayoutTest, TheImplicitInstanceIsTheOneWindow)
{
    Window1& window = StartProgram();
    // Instance() makes a window when none is open, so equal addresses show that it found the
    // running one and built no second.
    EXPECT_EQ(&Window1::Instance(), &window);
    EXPECT_EQ(&Window1::Instance(), &window);
    EXPECT_EQ(platform::Window::GetImplicitWindow("Window1.Window1"), &window);
}

}
