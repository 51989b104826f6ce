using System.Collections.Generic;

namespace KorvaNet
{
    // The messages of one extraction pass; room for 1,000 so that a pass rarely grows it.
    public class ReceivedMessageList : List<ReceivedMessage>
    {
        public ReceivedMessageList() : base(1000)
        {
        }
    }
}
