#pragma once

#include "EditorTest.h"
#include "ProcessorHarness.h"
#include "ZelaEditorInspector.h"

/** A prepared processor (48 kHz, stereo track and reference) and its plug-in window, created as
    a host creates it and shown on the desktop, in English unless a test says otherwise. */
class WindowTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        setEnglish (true);
    }

    void TearDown() override
    {
        editor.reset();
        EditorTest::TearDown();
    }

    ZelaProcessor& processor() { return *harness.processor; }

    /** Closes any open window, then opens a new one. */
    ZelaEditor& openWindow()
    {
        editor.reset();
        editor.reset (dynamic_cast<ZelaEditor*> (processor().createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        return *editor;
    }

    ZelaEditorInspector window() { return { *editor }; }

    /** The delay parameter's value, ms. */
    float delayMs() { return processor().parameters.getRawParameterValue ("delay")->load(); }

    zela::test::ProcessorHarness harness;
    std::unique_ptr<ZelaEditor> editor;
};
