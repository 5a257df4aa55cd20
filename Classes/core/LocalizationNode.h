#pragma once

// The base of every object that shows translated text. It is registered with Localization for
// its whole life, whether on screen or not, so hidden windows follow a language switch too.
class LocalizationNode {
public:
    LocalizationNode(const LocalizationNode&) = delete;
    LocalizationNode& operator=(const LocalizationNode&) = delete;
    virtual ~LocalizationNode();

    // Shows the current language again; it only sets texts and pictures.
    virtual void refresh() = 0;

protected:
    LocalizationNode();
};
