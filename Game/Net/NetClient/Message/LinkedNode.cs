namespace KorvaNet
{
    // A node of a LinkedNodeList: carries its own links so that it is unlinked without a search.
    public abstract class LinkedNode<T> where T : LinkedNode<T>
    {
        public T Next { get; internal set; }
        public T Previous { get; internal set; }
        public LinkedNodeList<T> Owner { get; internal set; }   // null while unlinked
    }
}
