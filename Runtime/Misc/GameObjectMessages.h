#pragma once
// Engine-wide notifications to the scene.
struct MessageIdentifier;
struct MessageData;

// Sends the message to every game object active in the hierarchy, in ascending instance-ID
// order. Objects activated by a receiver are not reached in this send; objects destroyed or
// deactivated by one are skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
