namespace Plaza
{
    // The answer of one social request.
    public delegate void PZCallback(PZResult result);
}
