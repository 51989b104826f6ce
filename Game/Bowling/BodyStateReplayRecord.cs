using System.Collections.Generic;

// One recorded throw: every sample of the ball and of each pin as the Base64 text of its byte form.
public class BodyStateReplayRecord
{
    public List<string> BallSamples = new List<string>();
    // One list per pin recorder, in the store's order.
    public List<List<string>> PinSamples = new List<List<string>>();
}
