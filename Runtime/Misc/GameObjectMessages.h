#pragma once
// Engine-wide notifications to the scene.
struct MessageIdentifier;
struct MessageData;

// Sends the message to every active game object (tagged ones first), each in the order it was
// activated. Objects activated by a receiver are not reached in this send.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
