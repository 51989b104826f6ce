namespace KorvaNet
{
    // A report with one extra object, for example the server's reply bytes.
    public class ErrorInfoWithData : ErrorInfo
    {
        public object Extra;

        public override string ToString()
        {
            return Extra == null ? base.ToString() : base.ToString() + "; " + Extra;
        }
    }
}
