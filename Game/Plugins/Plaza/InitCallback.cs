namespace Plaza
{
    // Initialisation has finished.
    public delegate void InitCallback();
}
