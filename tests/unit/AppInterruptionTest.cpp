// The launcher on the headless host when something interrupts the user: a press that outlives its window, a
// second opening flow, focus given back after a window was left, and skinned controls at every density.
#include "AppTestProgram.h"

#include "core/Text.h"
#include "skin/SkinData.h"

#include <gtest/gtest.h>

namespace {

using apptest::kWall;
using apptest::TestProgram;

constexpr gfx::Pixel kSea = gfx::Rgb(40, 90, 160);

ui::MouseEvent MouseAt(ui::MouseEvent::Type type, const ui::Control& control)
{
    ui::MouseEvent event;
    event.type = type;
    event.button = ui::MouseButton::Left;
    event.position = {control.ClientSize().width / 2, control.ClientSize().height / 2};
    return event;
}

ui::KeyEvent Key(ui::Key key, ui::KeyEvent::Type type)
{
    ui::KeyEvent event;
    event.key = key;
    event.type = type;
    return event;
}

class InterruptionTest : public ::testing::Test {
protected:
    InterruptionTest()
    {
        m_program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
        m_program.Start();
    }

    app::TForm1& Main() { return m_program.Main(); }
    nullhost::NullHost& Host() { return m_program.Host(); }
    TestProgram m_program;
};

// What takes a held button out of use while it is held; each must end the press without a click.
enum class TakenAway { Hidden, Disabled, ParentHidden, Destroyed };

TEST(HeldButton, GivesUpTheCaptureAndItsPressWhenItCannotBeUsedAnyMore)
{
    struct Case {
        const char* name;
        TakenAway how;
        bool bySpace;
    };
    const Case cases[] = {
        {"mouse, hidden", TakenAway::Hidden, false},          {"mouse, disabled", TakenAway::Disabled, false},
        {"mouse, window hidden", TakenAway::ParentHidden, false}, {"mouse, destroyed", TakenAway::Destroyed, false},
        {"Space, hidden", TakenAway::Hidden, true},           {"Space, disabled", TakenAway::Disabled, true},
        {"Space, window hidden", TakenAway::ParentHidden, true},
    };
    for (const Case& c : cases) {
        TestProgram program;
        program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
        program.Start();
        nullhost::NullHost& host = program.Host();
        // A click of "安装数据库" shows as a start of the installer.
        ui::TbsSkinButton& button = *program.Main().bsSkinButton1;
        if (c.bySpace) {
            button.SetFocus();
            host.SendKey(Key(ui::Key::Space, ui::KeyEvent::Type::Down));
        } else {
            host.SendMouse(button, MouseAt(ui::MouseEvent::Type::Down, button));
            ASSERT_EQ(host.MouseCapture(), &button) << c.name;
        }
        ASSERT_EQ(button.Look(), ui::ButtonLook::Pressed) << c.name;

        switch (c.how) {
        case TakenAway::Hidden: button.SetVisible(false); break;
        case TakenAway::Disabled: button.SetEnabled(false); break;
        case TakenAway::ParentHidden: program.Main().Hide(); break;
        case TakenAway::Destroyed: program.Main().Release(&button).reset(); break;
        }
        EXPECT_EQ(host.MouseCapture(), nullptr) << c.name << ": the capture is given up";
        if (c.how == TakenAway::Destroyed) {
            continue;
        }
        EXPECT_NE(button.Look(), ui::ButtonLook::Pressed) << c.name << ": no pressed look is left";
        // Whatever comes after cannot click it: the mouse released over it, Space released, shown again.
        button.SetVisible(true);
        button.SetEnabled(true);
        program.Main().Show();
        host.SendMouse(button, MouseAt(ui::MouseEvent::Type::Up, button));
        host.SendKey(Key(ui::Key::Space, ui::KeyEvent::Type::Up));
        EXPECT_TRUE(host.ShellOpens().empty()) << c.name;
    }
}

// Held on an install button, Enter opens the dialog; the release that follows must not open a second one
// inside the first, and the dialog the flow uses must live until the flow is done with it.
TEST_F(InterruptionTest, APressHeldThroughTheDialogNeverOpensASecondOne)
{
    ui::TbsSkinButton& install = *Main().bsSkinButton5;
    Host().SendMouse(install, MouseAt(ui::MouseEvent::Type::Down, install));
    int inside = 0;
    Host().Queue([&] {
        ++inside;
        ASSERT_NE(app::Form2, nullptr);
        app::TForm2* first = app::Form2;
        EXPECT_EQ(Host().MouseCapture(), nullptr) << "the hidden button kept the capture";
        // The user lets go of the mouse over where the button was, and presses again.
        Host().SendMouse(install, MouseAt(ui::MouseEvent::Type::Up, install));
        Host().Click(install);
        EXPECT_EQ(app::Form2, first) << "a second flow replaced the dialog";
        EXPECT_EQ(m_program.App().Forms().size(), 2u) << "one dialog at a time";
        Host().Click(*first->bsSkinButton2);
    });
    Host().SendKey(Key(ui::Key::Enter, ui::KeyEvent::Type::Down));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(app::Form2, nullptr);
    EXPECT_EQ(m_program.App().Forms().size(), 1u);
    EXPECT_TRUE(Main().Showing());
    EXPECT_EQ(Host().FocusedControl(), &install);
    EXPECT_TRUE(Host().ErrorBoxes().empty());
}

// A press whose installer cannot start is reported once, naming the file and the reason; nothing else changes.
TEST(InstallerFailure, IsReportedOncePerPressAndTheLauncherGoesOn)
{
    nullhost::Options options;
    options.shellFailure = "The system cannot find the file specified.";
    TestProgram program(options);
    program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
    program.Start();
    for (size_t press = 1; press <= 2; ++press) {
        program.Press(*program.Main().bsSkinButton1);
        ASSERT_EQ(program.Host().ErrorBoxes().size(), press);
        EXPECT_EQ(program.Host().ErrorBoxes().back().text,
                  L"Cannot start C:\\Setup\\data\\InstDB.exe: The system cannot find the file specified.");
        EXPECT_EQ(program.Host().ErrorBoxes().back().title, L"Setup");
    }
    EXPECT_TRUE(program.Main().Showing());
    EXPECT_EQ(program.Host().FocusedControl(), program.Main().bsSkinButton1);
}

// Each form remembers its focused control while another window is active, and gets it back.
TEST_F(InterruptionTest, EachFormGivesTheFocusBackToItsOwnControlWhenActivatedAgain)
{
    ui::TbsSkinButton* const buttons[] = {Main().bsSkinButton1, Main().bsSkinButton2, Main().bsSkinButton5,
                                          Main().bsSkinButton6, Main().bsSkinButton7, Main().bsSkinButton3};
    for (ui::TbsSkinButton* button : buttons) {
        button->SetFocus();
        bool checked = false;
        Host().Queue([&] {
            app::TForm2& dialog = *app::Form2;
            Host().PressKey(ui::Key::Tab); // the dialog's own focus moves on to "安装"
            EXPECT_EQ(Host().FocusedControl(), dialog.bsSkinButton1);
            // Another window of the program is active for a while (the main one, shown over the dialog).
            Host().ActivateForm(Main());
            Host().ActivateForm(dialog);
            EXPECT_EQ(Host().FocusedControl(), dialog.bsSkinButton1) << core::WideToUtf8(button->Name());
            checked = true;
            dialog.Close();
        });
        Host().Click(*Main().bsSkinButton2);
        EXPECT_TRUE(checked);
        EXPECT_EQ(Host().FocusedControl(), Main().bsSkinButton2) << "the button that opened the dialog";
    }
}

TEST_F(InterruptionTest, AFocusedControlThatIsDestroyedIsNotGivenTheFocusAgain)
{
    ui::TbsSkinButton* gone = Main().bsSkinButton7;
    gone->SetFocus();
    Main().Hide();
    Main().Release(gone).reset();
    Main().Show();
    EXPECT_EQ(Host().FocusedControl(), Main().bsSkinButton1) << "the first in tab order instead";
}

// A skinned control whose element fixes a side keeps that side at every density, and every pixel of it is
// drawn: nothing comes from a buffer that was never painted.
TEST(SkinnedControlsAtDensities, KeepTheSizeTheirSkinFixesAndPaintEveryPixel)
{
    struct Case {
        int pixelsPerInch;
        int textHeight;
    };
    const Case cases[] = {{96, 12}, {120, 15}, {144, 18}, {192, 24}};
    for (const Case& c : cases) {
        nullhost::Options options;
        options.pixelsPerInch = c.pixelsPerInch;
        options.textHeight = c.textHeight;
        TestProgram program(options);
        program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
        program.Start();
        auto dialog = std::make_unique<app::TForm2>(program.App(), &program.Main());
        dialog->Load(app::Unit2Description());
        const std::string at = std::to_string(c.pixelsPerInch) + " dpi";
        const auto scaled = [&](int v) { return ui::ScaleValue(v, c.textHeight, 12); };
        // The button and gauge elements stretch only across: their heights are their pictures'.
        EXPECT_EQ(dialog->bsSkinButton1->Bounds().Height(), 21) << at;
        EXPECT_EQ(dialog->bsSkinButton2->Bounds().Height(), 21) << at;
        EXPECT_EQ(dialog->bsSkinGauge1->Bounds().Height(), 20) << at;
        EXPECT_EQ(dialog->bsSkinButton1->Bounds().Width(), scaled(75)) << at;
        EXPECT_EQ(dialog->bsSkinGauge1->Bounds().Width(), scaled(336)) << at;
        EXPECT_EQ(dialog->bsSkinGauge1->Bounds().bottom, dialog->ClientAreaSize().height) << at << ": docked";
        // The main window's buttons stretch both ways and scale with the text.
        EXPECT_EQ(program.Main().bsSkinButton1->Bounds().GetSize(), (gfx::Size{scaled(185), scaled(26)})) << at;

        ui::Control* const controls[] = {dialog->bsSkinButton1, dialog->bsSkinButton2, dialog->bsSkinGauge1,
                                         dialog->bsSkinPanel1, program.Main().bsSkinButton3};
        constexpr gfx::Pixel kUnpainted = gfx::Rgb(1, 2, 3);
        for (ui::Control* control : controls) {
            gfx::RecordingCanvas canvas(control->ClientSize(), kUnpainted);
            control->Paint(canvas);
            const gfx::BitmapView pixels = canvas.Target();
            int unpainted = 0;
            for (int y = 0; y < pixels.height; ++y) {
                for (int x = 0; x < pixels.width; ++x) {
                    unpainted += pixels.Row(y)[x] == kUnpainted ? 1 : 0;
                }
            }
            EXPECT_EQ(unpainted, 0) << at << ", " << core::WideToUtf8(control->Name());
        }
    }
}

} // namespace

namespace {

// Counts the pixels of the form's own painting (its client background) that a canvas of sentinels shows.
int BackgroundPixelsPainted(ui::Form& form)
{
    constexpr gfx::Pixel kUntouched = gfx::Rgb(1, 2, 3);
    gfx::RecordingCanvas canvas(form.ClientAreaSize(), kUntouched);
    form.Paint(canvas);
    const gfx::BitmapView pixels = canvas.Target();
    int painted = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            painted += pixels.Row(y)[x] != kUntouched ? 1 : 0;
        }
    }
    return painted;
}

// Once the opaque picture covers the client area, a repaint does not paint the background beneath it first;
// without a picture (or before it was ever drawn, or after a failed load), the background is painted.
TEST(Repaint, PaintsTheBackgroundOnlyWhereNoOpaquePictureCoversIt)
{
    TestProgram program;
    program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
    program.Start();
    const int whole = program.Main().ClientAreaSize().width * program.Main().ClientAreaSize().height;
    EXPECT_EQ(BackgroundPixelsPainted(program.Main()), whole) << "not drawn yet";
    program.Host().RenderForm(program.Main());
    EXPECT_EQ(BackgroundPixelsPainted(program.Main()), 0) << "painted beneath the picture";
    program.Host().AddFile(kWall, {});
    program.Main().Image1->LoadFromFile(kWall); // an empty file loads, and then draws nothing
    program.Host().RenderForm(program.Main());
    EXPECT_EQ(BackgroundPixelsPainted(program.Main()), whole) << "nothing covers it any more";
}

} // namespace
