// The inert helper service, used in the editor and on the device alike.
public class NullGameService : IGameService
{
}
