#pragma once

#include "Runtime/Input/InputManager.h"

// An input manager in slot 1, with the key-name tables built.
class InputManagerFixtureBase
{
protected:
    InputManagerFixtureBase();
    ~InputManagerFixtureBase();
    InputManager& input() { return *m_Input; }

private:
    InputManager* m_Input;
};
