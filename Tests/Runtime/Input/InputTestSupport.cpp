/*
 * Builds a real InputManager for a test, registers it in the manager table and deletes it when the
 * fixture ends.
 */
#include "Tests/Runtime/Input/InputTestSupport.h"

#include "Runtime/BaseClasses/LabelledNew.h"

InputManagerFixtureBase::InputManagerFixtureBase()
{
    InputManager::InitializeClass();
    m_Input = NewObjectWithLabel<InputManager>(kMemManager, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kInputManagerSlot, m_Input);
}

InputManagerFixtureBase::~InputManagerFixtureBase()
{
    DeleteObjectWithLabel(m_Input, kMemManager);
}
