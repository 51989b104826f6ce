using System.Runtime.InteropServices;

// The share sheet's native entry point; its answers go to "SharingManager".
public partial class SharingBinding
{
    [DllImport("__Internal")]
    public static extern void _sharingShareItems(string items, string excludedActivityTypes);
}
