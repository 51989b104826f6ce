using System;

namespace VMNetworkFrameworkCS
{
    // The protocol's version identifier, handed to the library when connecting; the server
    // refuses a client with another one.
    public class ProtocolVersion
    {
        // tools/GameServer's --game mode expects the same text.
        public const string Text = "6b1f3c2e-94d0-4a57-8e21-5c7a0f9d3b46";

        public readonly Guid Value;

        public ProtocolVersion()
        {
            Value = new Guid(Text);
        }
    }
}
