namespace GameStart
{
    public class SlotMachinePhase : PlaceholderPhase { }
}
